// The texts of the message catalogue: every message that the program quotes in English,
// a text in every language, and the file-format texts to the character.

#include "core/catalogue.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace meridan {
namespace {

// One row of messages-en.tsv: a message number and the English text the program quotes for it.
struct QuotedMessage {
    int number = 0;
    std::string english;
};

// messages-en.tsv beside the samples: number TAB English text TAB where it is used.
std::vector<QuotedMessage> readQuotedMessages(const std::filesystem::path& path)
{
    std::vector<QuotedMessage> messages;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // The first line names the columns and is skipped. Blank lines and lines with fewer than two
    // tabs are skipped as well.
    bool columnLine = true;
    while (std::getline(in, line)) {
        // Drops the CR of a CRLF line, so the compared text carries no trailing "\r".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (columnLine) {
            columnLine = false;
            continue;
        }
        if (line.empty())
            continue;
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        // The text is whatever lies between the first and second tab, and the third column is
        // ignored. A number column that is not numeric makes std::stoi throw, which fails the
        // test.
        messages.push_back({std::stoi(line.substr(0, first)), line.substr(first + 1, second - first - 1)});
    }
    return messages;
}

std::vector<std::string> splitAtBars(const std::string& text)
{
    // Starts with one empty piece, so n bars give n+1 pieces. For example, "a|b|" gives "a", "b"
    // and "". A leading or trailing bar yields an empty piece.
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == '|')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// Names that the drawings use as a Dutch / English pair: the quoted list gives the Dutch
// one, the English text is the second of the pair.
struct DutchEnglish {
    std::string dutch;
    std::string english;
};
// Messages that have a distinct Dutch and English text. The table may quote either one, and each
// language must still give its own.
const std::map<int, DutchEnglish> kDutchEnglishPairs = {
    {280, {"KADER", "FRAME"}},
    {402, {"bm", "tr"}},
    {403, {"NUMMER", "NUMBER"}},
    {404, {"STAM", "TRUNK"}},
    {407, {"vb", "fs"}},
    {410, {"ab", "bs"}},
    {439, {"asfalt", "asphalt"}},
    {1351, {"PROF_OPPERVLAKTE", "PROF_AREA"}},
    {1354, {"MAATLAT", "RULE"}},
    {1370, {"MAAT", "MEAS"}},
};

TEST(CatalogueTexts, EveryQuotedMessageHasItsEnglishTextAndATextInEveryLanguage)
{
    // The table lies beside the samples folder, one level up. Without it the test is skipped
    // rather than failed.
    const auto path = testing::samplesDir().parent_path() / "messages-en.tsv";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no " << path;
    const auto messages = readQuotedMessages(path);
    // More than 600 rows guards against a table that is cut short or misread.
    ASSERT_GT(messages.size(), 600u);

    for (const auto& [number, english] : messages) {
        SCOPED_TRACE("message " + std::to_string(number));
        const auto pair = kDutchEnglishPairs.find(number);
        if (pair == kDutchEnglishPairs.end()) {
            EXPECT_EQ(msgTextIn(number, kEnglish), english);
        } else {
            // The quoted text may be either name of the pair, so only membership is checked here;
            // the exact text per language follows.
            EXPECT_TRUE(english == pair->second.dutch || english == pair->second.english) << english;
            EXPECT_EQ(msgTextIn(number, kDutch), pair->second.dutch);
            EXPECT_EQ(msgTextIn(number, kEnglish), pair->second.english);
        }
        // Every quoted message needs a Dutch and a German text, whatever the English holds.
        EXPECT_FALSE(msgTextIn(number, kDutch).empty());
        EXPECT_FALSE(msgTextIn(number, kGerman).empty());
    }
}

TEST(CatalogueTexts, FileFormatTextsInEveryLanguage)
{
    struct Case {
        int number;
        const char* dutch;
        const char* english;
        const char* german;
    };
    // Compared to the character, blanks included. For example, message 1390 ends in two blanks in
    // English but one in Dutch and German, and 1536's English starts ";pointnr" where Dutch has ";
    // puntnr".
    const Case cases[] = {
        {575, "\\show", "\\show", "\\show"},
        {1189, "treenames.bmn", "treenames.bmn", "treenames.bmn"},
        {1388, ";projectomschrijving: ", ";project description: ", ";Projektumschreibung: "},
        {1390, ";uitgevoerd door: ", ";carried out by:  ", ";aufgenommen von: "},
        {1391, ";ordernummer: ", ";job number:  ", ";Auftragnr.:  "},
        {1393, ";commentaar: ", ";remarks:    ", ";Bemerkung:  "},
        {1394, ";lijnvergroting: ", ";line enlargement: ", ";Linienvergrösserung: "},
        {1536, "; puntnr,           x,           y,           z,            info",
         ";pointnr,           x,           y,           z,            info",
         ";Punktnr,           x,           y,           z,            info"},
        {1550, "; puntnr,      tc,      lc,      rc,    maat,       verwijsnr,hor.hoek,ver.hoek, sch.afst, ppm,  MM",
         ";pointnr,      oc,      dc,      pc, measure,       reference,hz.angle,ve.angle,slopedist, ppm,  MM",
         ";Punktnr,      Ob,      Ec,      Er,    Mass,       Verweisnr,hor.Wink,ver.Wink,schr.Dist, ppm,  MM"},
        {1553, "; puntnr,tc,lc,rc,   maat,       verwijsnr,stam,kroon,          x,          y,          z,    info",
         ";pointnr,oc,lc,pc,measure,       reference,trun,proje,          x,          y,          z,    info",
         ";Punktnr,Ob,Eb,Er,   Mass,       Verweisnr,Stam,Krone,          x,          y,          z,    info"},
        {1563, "; puntnr,tc,lc,rc,  maat,verwijsn,stam,kroon,hor.hoek,ver.hoek, sch.afst,ppm,  MM,    info",
         ";pointnr,oc,lc,pc,  meas,referenc,trun,proje,hz.angle,ve.angle,slopedist,ppm,  MM,    info",
         ";Punktnr,Ob,Eb,Er,  Mass,Verweisn,Stam,Krone,hor.Wink,ver.Wink,schr.Dist,ppm,  MM,    info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("message " + std::to_string(c.number));
        EXPECT_EQ(msgTextIn(c.number, kDutch), c.dutch);
        EXPECT_EQ(msgTextIn(c.number, kEnglish), c.english);
        EXPECT_EQ(msgTextIn(c.number, kGerman), c.german);
    }
}

TEST(CatalogueTexts, FileDialogFiltersKeepTheirPatternsInEveryLanguage)
{
    // Each filter alternates a label and a pattern, separated by bars. The English texts are
    // pinned exactly, and the same numbers are then compared across languages below.
    const std::map<int, std::string> english = {
        {1506, "|<Other formats at request>|"},
        {1508, "Calculation (*.cal)|*.cal"},
        {1509, "DXF Files (*.dxf)|*.dxf"},
        {1512, "Stations (*.cfp)|*.cfp|TCO or COR file (*.tco; *.cor)|*.tco;*.cor|CSV (*.csv)|*.csv|GSI (*.gsi)|*.gsi|"
               "Coordinates (*.coo)|*.coo|Other files (*.*)|*.*"},
        {1513, "Coordinates (*.coo)|*.coo|Stations (*.cfp)|*.cfp|Calculation (*.cal)|*.cal|CSV (*.csv)|*.csv"},
        {1516, "Measure (*.mes)|*.mes|Coordinates (*.coo)|*.coo"},
        {1518, "All Meridan files|*.mes;*.cal;*.cfp;*.chp;*.coo|Measurement (*.mes)|*.mes|Calculation (*.cal)|*.cal|"
               "Control Stations (*.cfp)|*.cfp|Control Heights (*.chp)|*.chp|Coordinates (*.coo)|*.coo|Log files|*.*log"},
        {1522, "Coordinates (*.coo)|*.coo|All files (*.*)|*.*"},
        {1523, "Measure (*.mes)|*.mes"},
        {1525, "Control Stations (*.cfp)|*.cfp|Coordinates (*.coo)|*.coo"},
        {1528, "Coordinates (*.coo)|*.coo|Control Stations (*.cfp)|*.cfp"},
        {1529, "Divergence (*.div)|*.div"},
        {1531, "Tree names file (*.bmn)|*.bmn"},
        {1532, "Blocksetting (*.bli)|*.bli"},
        {1770, "Text file (*.txt)|*.txt"},
        {1857, "Coordinates (*.coo)|*.coo|Stations (*.cfp)|*.cfp|Control heights (*.chp)|*.chp|CSV (*.csv)|*.csv"},
        {1864, "Height Control Points (*.chp)|*.chp|Coordinates (*.coo)|*.coo"},
    };
    for (const auto& [number, text] : english) {
        SCOPED_TRACE("message " + std::to_string(number));
        EXPECT_EQ(msgTextIn(number, kEnglish), text);
    }

    // The type lists are joined ("1511" + "1506") and the dialogs pick a format by its
    // index, so every language has the same entries with the same patterns.
    std::vector<int> filters = {1505, 1510, 1511, 1517, 1519, 1520, 1521};
    // The numbers whose English is pinned join the seven whose English is not given here.
    for (const auto& entry : english)
        filters.push_back(entry.first);
    for (const int number : filters) {
        SCOPED_TRACE("message " + std::to_string(number));
        const auto englishPieces = splitAtBars(msgTextIn(number, kEnglish));
        // At least one bar, so every filter has a label and a pattern.
        ASSERT_GE(englishPieces.size(), 2u);
        for (const int language : {kDutch, kGerman}) {
            const auto pieces = splitAtBars(msgTextIn(number, language));
            // Every language must have as many pieces as English, or the format index chosen in a
            // dialog would point at a different entry.
            ASSERT_EQ(pieces.size(), englishPieces.size()) << "language " << language;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                // Labels sit at even indices and patterns at odd ones, except in 1506. Its leading
                // bar makes piece 0 an empty pattern, so its patterns are pieces 0 and 2 and its
                // label is piece 1.
                const bool isPattern = i % 2 == (number == 1506 ? 0u : 1u);
                // Patterns must equal the English ones exactly; labels are translated, so they
                // need only be non-empty.
                if (isPattern)
                    EXPECT_EQ(pieces[i], englishPieces[i]) << "language " << language;
                else
                    EXPECT_FALSE(pieces[i].empty()) << "language " << language;
            }
        }
    }
}

// Fragments are joined with values and other fragments: a blank at either end must be
// there in every language, or the joined message runs words together.
TEST(CatalogueTexts, FragmentsKeepTheirBlanksInEveryLanguage)
{
    // The pair tells whether the text starts with a blank and whether it ends with one. An empty
    // text counts as neither.
    const auto edges = [](const std::string& text) {
        return std::pair{!text.empty() && text.front() == ' ', !text.empty() && text.back() == ' '};
    };
    int compared = 0;
    // Every number up to 1907 is tried, and numbers without an English text are skipped, so gaps
    // in the numbering are harmless.
    for (int number = 1; number <= 1907; ++number) {
        const std::string& english = msgTextIn(number, kEnglish);
        if (english.empty())
            continue;
        SCOPED_TRACE("message " + std::to_string(number) + " \"" + english + "\"");
        EXPECT_EQ(edges(msgTextIn(number, kDutch)), edges(english));
        EXPECT_EQ(edges(msgTextIn(number, kGerman)), edges(english));
        ++compared;
    }
    // More than 600 compared messages shows the loop really covered the catalogue.
    EXPECT_GT(compared, 600);
}

} // namespace
} // namespace meridan
