/*
 * Splits a file's last name at its extension and matches the two halves against a name pattern and
 * an extension pattern. The constructor lowers both patterns once and each test lowers the text,
 * so case plays no part. The tests on a file fetch its last name, refuse an empty one and pass the
 * rest to the text tests, which share one rule for the split.
 */
#include "framework/files/file_filter.h"

#include "framework/base/text_convert.h"
#include "framework/files/file.h"

namespace Archi_frame
{

namespace
{

constexpr const char* wildcard = "*";

std::string code_pattern(const std::string& code)
{
    return code == "????" ? std::string() : code;
}

} // namespace

Archi_file_filter::Archi_file_filter(const std::string& name, const std::string& extension,
                                     const std::string& first, const std::string& second)
    : name_pattern(lower_copy(name), wildcard), extension_pattern(lower_copy(extension), wildcard),
      first_code(code_pattern(first), wildcard), second_code(code_pattern(second), wildcard)
{
}

std::optional<std::size_t> Archi_file_filter::extension_position(const std::string& name)
{
    // "Plan.v2.GSM" has its last point at 7 and 11 - 7 - 1 = 3 characters after it, so it splits
    // into "Plan.v2" and "GSM". A point at the very end also counts, with an empty extension.
    const std::size_t point = name.rfind('.');
    if (point == std::string::npos || name.size() - point - 1 > 3)
        return std::nullopt;
    return point;
}

bool Archi_file_filter::name_matches(const std::string& local_name) const
{
    const std::optional<std::size_t> point = extension_position(local_name);
    return name_pattern.match(lower_copy(point ? local_name.substr(0, *point) : local_name));
}

bool Archi_file_filter::extension_matches(const std::string& local_name) const
{
    const std::optional<std::size_t> point = extension_position(local_name);
    // A name without an extension is tested as empty text, so "note" and "note." give the same
    // result here.
    return extension_pattern.match(
        lower_copy(point ? local_name.substr(*point + 1) : std::string()));
}

bool Archi_file_filter::name_matches(const Archi_file& file) const
{
    const std::string local_name = file.get_local_name();
    return !local_name.empty() && name_matches(local_name);
}

bool Archi_file_filter::extension_matches(const Archi_file& file) const
{
    const std::string local_name = file.get_local_name();
    return !local_name.empty() && extension_matches(local_name);
}

bool Archi_file_filter::matches(const Archi_file& file) const
{
    const std::string local_name = file.get_local_name();
    return !local_name.empty() && name_matches(local_name) && extension_matches(local_name);
}

std::string Archi_file_filter::to_text() const
{
    return name_pattern.to_text() + "." + extension_pattern.to_text();
}

} // namespace Archi_frame
