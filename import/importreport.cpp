#include "import/importreport.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "core/programlog.h"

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
    text_ += kCrLf;
    text_ += msgText(closingMessage);
    text_ += kCrLf;
    text_ += kCrLf;
    if (!saveLog(text_, path))
        return false;
    host().showReport(text_, windowTitle, false);
    return true;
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
