#pragma once

// A JSON writer that writes as it goes: values go into a small buffer that is handed to the
// output stream whenever it fills, so a document of any size is never held whole. The layout is
// the indented one of nlohmann's dump(2) (two spaces a level, "key": value, empty containers as
// {} and []), except that a short list of numbers, a point such as [x, y, z], stays on one line.
// Texts are written as UTF-8 with bytes that are not valid UTF-8 replaced by U+FFFD; numbers
// that are not finite are written as null.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace host
{

class Json_stream
{
  public:
    explicit Json_stream(std::ostream& out);
    Json_stream(const Json_stream&) = delete;
    Json_stream& operator=(const Json_stream&) = delete;
    // Hands over what is still buffered.
    ~Json_stream();

    // Containers. `one_line` writes the array's items on one line.
    void begin_object();
    void begin_array(bool one_line = false);
    void end();

    // Inside an object: the key of the value that comes next.
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(double number);
    void value(std::int64_t number);
    void value(std::uint64_t number);
    void value(int number) { value(static_cast<std::int64_t>(number)); }
    void value(bool truth);
    void null();
    // A value in hand, written in the same layout.
    void value(const nlohmann::ordered_json& document);

    // A point on one line: [x, y] or [x, y, z].
    void point(double x, double y);
    void point(double x, double y, double z);

    // Hands the buffer to the stream; false when the stream has failed.
    bool flush();
    bool ok() const { return !failed && out.good(); }

  private:
    struct Level
    {
        bool object = false;
        bool one_line = false;
        std::size_t items = 0;
    };

    // Before a value: the comma and line break its position needs.
    void separate();
    void newline_indent(std::size_t depth);
    void put(std::string_view text);
    void put(char c);
    // A quoted, escaped text.
    void text(std::string_view text);
    void number_text(const char* begin, const char* end);
    void spare(std::size_t room);

    std::ostream& out;
    std::string buffer;
    std::vector<Level> levels;
    bool after_key = false;
    bool failed = false;
};

// True when the array is short and holds numbers only: written on one line.
bool json_one_line(const nlohmann::ordered_json& array);

} // namespace host
