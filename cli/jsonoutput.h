#pragma once
// The --json output of the coordinate tools: one JSON object on standard output, keys in
// English. Numbers are written with "." and enough digits to read back the same double;
// a value that is not finite (no result) is written as null.
//
// Usage:
//   JsonWriter json;
//   json.beginObject();
//   json.key("centre"); json.point(x, y, z);
//   json.key("radius"); json.number(r);
//   json.endObject();
//   std::cout << json.text() << "\n";

#include <string>
#include <string_view>

namespace meridan::cli {

class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void number(double value);
    void integer(long long value);
    void string(std::string_view value);
    void boolean(bool value);
    void null();
    // {"x": .., "y": .., "z": ..}; z is left out when `withZ` is false.
    void point(double x, double y, double z, bool withZ = true);

    const std::string& text() const { return text_; }

private:
    void separate();
    std::string text_;
    bool needComma_ = false;
};

} // namespace meridan::cli
