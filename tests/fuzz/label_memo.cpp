// The memo a placed label or text brings from the host. Input: a byte choosing the label's kind
// and text mode (0 a symbol label, 1 a text label in text mode 0, 2 one in text mode 1, 3 an
// unknown kind), the text handle (a 16-bit length and that many bytes), then the parameter
// handle's records (the rest, taken as scalars). A label that uses no memo is never loaded; a
// text label's and a text's content is the handle's characters up to its first zero byte, and
// written back it is one zero byte longer and reads again the same; a symbol label whose
// records read exports one record per parameter, one whose records do not holds none. No
// handle outlives the input.

#include "framework/base/host_api.h"
#include "framework/database/drawing.h"
#include "framework/elements/label.h"
#include "framework/elements/text.h"
#include "fuzz/support/fuzz_support.h"

#include "host/host.h"
#include "platform/api/slots.h"

#include <cstring>
#include <string>

namespace
{

using namespace Archi_frame;
namespace api = platform::api;
namespace el = platform::api::element;

struct Answers
{
    std::string text;
    std::string parameters;
};
Answers answers;

// Parameter records as given, but scalars: an array's value would be a handle of the host's.
GSHandle records_of(const std::string& bytes)
{
    GSHandle handle = fuzz::handle_of(bytes);
    for (std::size_t at = 0; at + sizeof(Parameter_record) <= bytes.size();
         at += sizeof(Parameter_record))
    {
        Parameter_record record;
        std::memcpy(static_cast<void*>(&record), *handle + at, sizeof record);
        if (record.modifier == platform::api::environment::parameter_array)
            record.modifier = 0;
        std::memcpy(*handle + at, &record, sizeof record);
    }
    return handle;
}

Host_result placed_memo(const api::Host_guid*, el::Memo_record* memo, std::uint32_t)
{
    *memo = el::Memo_record{};
    memo->text = fuzz::handle_of(answers.text);
    memo->parameters = records_of(answers.parameters);
    return api::err_ok;
}

// The characters of the handle up to its first zero byte.
std::string expected_text()
{
    return answers.text.substr(0, answers.text.find('\0'));
}

void check_text_written(Archi_memo& memo, const std::string& text)
{
    // Loaded from the host, so exported whatever the text.
    Memo_record exported;
    FUZZ_CHECK(memo.export_memo(exported));
    FUZZ_CHECK(exported.text != nullptr);
    FUZZ_CHECK(std::size_t(BMGetHandleSize(exported.text)) == text.size() + 1);
    FUZZ_CHECK(std::memcmp(*exported.text, text.c_str(), text.size() + 1) == 0);
    FUZZ_CHECK(exported.parameters == nullptr);
    host_dispose_memo(exported);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    environment.host().set_slot_typed<api::slot_host_element_call_116>(&placed_memo);
    reset_function_table_for_tests();
    set_imported_function_table(&environment.host().table());
    fuzz::No_leak no_leak;

    fuzz::Byte_reader bytes(data, size);
    const std::uint8_t choice = bytes.take<std::uint8_t>() % 4;
    answers.text.assign(bytes.take_bytes(bytes.take<std::uint16_t>()));
    answers.parameters.assign(bytes.rest());

    Archi_drawing drawing(nullptr, 0, true);
    el::Element_record record;
    auto& fields = reinterpret_cast<el::Label_record&>(record);
    fields.header.type = 16;
    fields.header.index = 1;
    fields.header.guid = api::Host_guid{1, 2};
    fields.header.has_memo = 1;
    fields.kind = choice == 0 ? el::label_symbol : choice == 3 ? 0x3F3F3F3F : el::label_text;
    fields.text_mode = choice == 2 ? 1 : 0;
    Archi_label label(record, &drawing, nullptr);
    const bool loaded = label.load_from_host();
    FUZZ_CHECK(loaded == label.is_loaded());
    if (choice >= 2)
        FUZZ_CHECK(!loaded && !label.ensure_loaded());
    else if (choice == 1)
    {
        FUZZ_CHECK(loaded);
        FUZZ_CHECK(*label.get_text() == expected_text());
        check_text_written(label, expected_text());
    }
    else if (!loaded)
        FUZZ_CHECK(label.parameters().empty());
    else
    {
        Memo_record exported;
        FUZZ_CHECK(label.export_memo(exported));
        FUZZ_CHECK(std::size_t(BMGetHandleSize(exported.parameters)) / 1080 ==
                   label.parameters().size());
        FUZZ_CHECK(exported.text == nullptr);
        host_dispose_memo(exported);
    }

    // The same handle as a text's content.
    record.header.type = 15;
    Archi_text text(record, &drawing, nullptr);
    FUZZ_CHECK(text.load_from_host());
    FUZZ_CHECK(*text.get_text() == expected_text());
    FUZZ_CHECK(text.get_text()->find('\0') == std::string::npos);
    check_text_written(text, expected_text());
    return 0;
}
