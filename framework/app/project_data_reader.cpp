/*
 * Looks up one field of the project's data tree and flattens the answer into host memory. The path
 * parts are joined, a keyword in brackets is split off, and the request goes to context 0 of the
 * application. That context must have got its tree before, or the query answers -1 and no handles
 * are made.
 */
#include "framework/app/project_data_reader.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/string_util.h"
#include "framework/files/data_request.h"

#include <cstring>

namespace Archi_frame
{

namespace
{

void append_part(std::string& path, const char* part)
{
    if (part == nullptr || *part == 0)
        return;
    // The separator goes in only between parts: "a", an empty folder and "b" give "a\b", and an
    // empty base gives no leading backslash.
    if (!path.empty())
        path += "\\";
    path += part;
}

// Writes the values into a new handle of `count` elements.
template <class Value> GSHandle handle_of(std::int32_t count)
{
    // Only makes the room; the elements are copied in by the caller.
    return new_handle(count * std::int32_t(sizeof(Value)));
}

} // namespace

GSHandle new_handle(std::int32_t n)
{
    return BMAllocateHandle(n < 0 ? 0 : n, 2, 0);
}

std::int16_t read_project_data(const std::string& base, std::int32_t /*unused*/, const char* folder,
                               const char* name, std::uint32_t limit, std::int32_t* count,
                               GSHandle* codes, GSHandle* reals, GSHandle* texts)
{
    return read_project_data(Archi_application::instance(), base, folder, name, limit, count, codes,
                             reals, texts);
}

std::int16_t read_project_data(Archi_application& application, const std::string& base,
                               const char* folder, const char* name, std::uint32_t limit,
                               std::int32_t* count, GSHandle* codes, GSHandle* reals,
                               GSHandle* texts)
{
    if (count == nullptr || codes == nullptr || reals == nullptr || texts == nullptr)
        return 0;
    if (application.get_data_loader() == nullptr)
        return -1;

    std::string path = base;
    append_part(path, folder);
    append_part(path, name);
    std::string keyword;
    // Both brackets are needed: "a\b[k]" asks for field "k" of node "a\b", while "a\b]" stays a
    // plain path with an empty keyword. The keyword is taken first, because the next step cuts it
    // off the path.
    if (!path.empty() && path.back() == ']' && path.find('[') != std::string::npos)
    {
        keyword = text_before(text_from(path, '[', true), ']', true);
        path = text_before(path, '[', true);
    }

    *codes = nullptr;
    *reals = nullptr;
    *texts = nullptr;
    Archi_data_request request(path, keyword, std::int32_t(limit));
    const std::int32_t answer = application.get_context(0)->query_data_tree(&request);
    if (answer == 0)
    {
        const std::int32_t entries = request.answer_count();
        *codes = handle_of<std::int32_t>(entries);
        *reals = handle_of<double>(request.number_count());
        // The numbers in the order of the positive entries that name them.
        std::int32_t next_real = 0;
        for (std::int32_t i = 0; i < entries; ++i)
        {
            const std::int32_t code = request.entry_at(i);
            if (*codes != nullptr)
                std::memcpy(**codes + i * sizeof code, &code, sizeof code);
            // A positive code k names number k - 1. The codes 2, -1, 1 are stored as they are,
            // while the reals receive number 1 and then number 0. The test against number_count()
            // keeps repeated codes from writing past the handle: with codes 1, 1 and a single
            // number only the first is written.
            if (code > 0 && *reals != nullptr && next_real < request.number_count())
            {
                const double real = request.number_at(code - 1);
                std::memcpy(**reals + next_real * sizeof real, &real, sizeof real);
                ++next_real;
            }
        }
        *texts = request.copy_strings();
        *count = entries;
    }
    return std::int16_t(answer);
}

} // namespace Archi_frame
