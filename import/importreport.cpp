#include "import/importreport.h"

#include "core/catalogue.h"
#include "core/programlog.h"
#include "import/linebuilder.h"

namespace meridan {

ImportReport::ImportReport(const std::string& title) : text_(reportHeader(title)) {}

void ImportReport::addLine(std::string_view line)
{
    text_ += line;
    text_ += kCrLf;
}

std::function<void(const std::string&)> ImportReport::adder()
{
    return [this](const std::string& line) { addLine(line); };
}

bool ImportReport::finish(int closingMessage, const std::filesystem::path& path, const std::string& windowTitle)
{
    return finishImportReport(text_, msgText(closingMessage), path, windowTitle);
}

std::string notReadLine(int message, const std::set<int>& numbers)
{
    std::string line = msgText(message);
    bool first = true;
    for (const int number : numbers) {
        if (!first)
            line += ", ";
        first = false;
        if (number < 0)
            line += "??";
        else {
            if (number < 10)
                line += '0';
            line += std::to_string(number);
        }
    }
    return line;
}

} // namespace meridan
