#include "tests/support/dxfreaders.h"

#include <array>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path)
{
    std::string text = "'";
    for (char c : path.string())
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

ReaderRun run(const std::string& program, const std::string& arguments)
{
    ReaderRun result;
    result.available = std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
    if (!result.available)
        return result;
    FILE* pipe = ::popen((program + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

ReaderRun ezdxfAudit(const std::filesystem::path& path) { return run("ezdxf", "audit " + quoted(path)); }

ReaderRun ezdxfEntities(const std::filesystem::path& path)
{
    static const char* script = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    t = e.dxftype(); layer = e.dxf.layer
    if t == 'INSERT':
        p = e.dxf.insert
        print('INSERT', e.dxf.name, layer, repr(p.x), repr(p.y), repr(p.z))
        for a in e.attribs:
            print('ATTRIB', a.dxf.tag, a.dxf.text)
    elif t == 'POLYLINE':
        vs = ' '.join('%r,%r,%r,%r' % (v.dxf.location.x, v.dxf.location.y, v.dxf.location.z, v.dxf.bulge)
                      for v in e.vertices)
        print('POLYLINE', layer, 1 if e.is_closed else 0, vs)
    elif t in ('CIRCLE', 'ARC'):
        c = e.dxf.center
        print(t, layer, repr(c.x), repr(c.y), repr(e.dxf.radius))
    elif t == 'TEXT':
        print('TEXT', layer, e.dxf.text)
)";
    const bool available = std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
    if (!available)
        return {};
    std::string quotedScript = "'";
    for (const char* c = script; *c; ++c)
        quotedScript += *c == '\'' ? std::string("'\\''") : std::string(1, *c);
    quotedScript += "'";
    return run("/usr/bin/python3", "-c " + quotedScript + " " + quoted(path));
}

std::vector<std::string> outputLines(const std::string& output)
{
    std::vector<std::string> result;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

ReaderRun ogrinfo(const std::filesystem::path& path, bool summaryOnly)
{
    return run("ogrinfo", std::string("-ro -al ") + (summaryOnly ? "-so " : "") + quoted(path));
}

} // namespace meridan::testing
