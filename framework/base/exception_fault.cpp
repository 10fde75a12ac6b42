// Turning processor faults into framework exceptions.

#include "framework/base/exception.h"

namespace Archi_frame
{

namespace
{

// One row of the table. Each text ends in "the " so that the tool title can follow directly.
struct Fault_text
{
    std::uint32_t code;
    const char* text;
};

// The faults the framework names; any other code passes on untranslated.
constexpr Fault_text fault_texts[] = {
    {0xC0000005u, "An access violation error has occurred in the "},
    {0x80000001u, "A guard page error has occurred in the "},
    {0x80000002u, "A data type misalignment error has occurred in the "},
    {0xC0000008u, "An invalid handle error has occurred in the "},
    {0xC000001Du, "An illegal instruction error has occurred in the "},
    {0xC0000025u, "A noncontinuable error has occurred in the "},
    {0xC0000026u, "A disposition error has occurred in the "},
    {0xC000008Cu, "An array bounds error has occurred in the "},
    {0xC000008Du, "A float denormal operand error has occurred in the "},
    {0xC000008Eu, "A float divide by zero error has occurred in the "},
    {0xC000008Fu, "A float inexact result error has occurred in the "},
    {0xC0000090u, "A float invalid operation error has occurred in the "},
    {0xC0000091u, "A float overflow error has occurred in the "},
    {0xC0000092u, "A float stach check error has occurred in the "},
    {0xC0000093u, "A float underflow error has occurred in the "},
    {0xC0000094u, "An integer divide by zero error has occurred in the "},
    {0xC0000095u, "An integer overflow error has occurred in the "},
    {0xC00000FDu, "A stack overflow error has occurred in the "},
};

// Null until a source is installed; translate_se_exception then uses an empty title.
Tool_title_source tool_title_source = nullptr;

} // namespace

std::string se_fault_text(std::uint32_t code)
{
    for (const Fault_text& fault : fault_texts)
    {
        if (fault.code == code)
        {
            return fault.text;
        }
    }
    // The empty string is the "unknown code" answer that make_se_exception tests for, so no row of
    // the table may have an empty text.
    return std::string();
}

bool make_se_exception(std::uint32_t code, const std::string& tool_title, Archi_exception& out)
{
    const std::string text = se_fault_text(code);
    if (text.empty())
    {
        return false;
    }
    // Code 0xC0000094 with the title "Stair" gives "An integer divide by zero error has occurred
    // in the Stair tool." The general sentence goes into the source, not the message. For an
    // unknown code, out keeps its earlier value.
    out = Archi_exception("An unexpected fault has occurred in the current tool.",
                          text + tool_title + " tool.", code);
    return true;
}

void set_tool_title_source(Tool_title_source source)
{
    tool_title_source = source;
}

void translate_se_exception(std::uint32_t code, _EXCEPTION_POINTERS* /*record*/)
{
    Archi_exception error;
    // Asked before the code is looked up, so the title source also runs for faults that are then
    // left untranslated.
    const std::string title = tool_title_source != nullptr ? tool_title_source() : std::string();
    if (make_se_exception(code, title, error))
    {
        // Thrown as the base class itself, so handlers for the derived exceptions do not catch it;
        // the fault code travels in get_code().
        throw error;
    }
}

} // namespace Archi_frame
