#pragma once

// The C run time's per-thread fault translator. A translator is a plain function from a
// processor-fault code (the Windows structured-exception codes) to a thrown exception; the
// platform never raises faults itself, so installing one only records it, and the translator
// is called directly by whoever simulates a fault.

#include <cstdint>
#include <vector>

struct _EXCEPTION_POINTERS;

using _se_translator_function = void (*)(std::uint32_t code, _EXCEPTION_POINTERS* record);

// Installs the translator for the calling thread; answers the one installed before.
_se_translator_function _set_se_translator(_se_translator_function translator);
// The calling thread's translator (null: none).
_se_translator_function win_current_se_translator();
// Every translator installed so far on any thread, oldest first.
std::vector<_se_translator_function> win_se_translator_installs();
void win_clear_se_translator_installs();
// Calls the calling thread's translator with the code as a fault would; answers false and does
// nothing when none is installed.
bool win_raise_fault(std::uint32_t code);

// Windows structured-exception codes.
inline constexpr std::uint32_t EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
inline constexpr std::uint32_t EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002;
inline constexpr std::uint32_t EXCEPTION_BREAKPOINT = 0x80000003;
inline constexpr std::uint32_t EXCEPTION_SINGLE_STEP = 0x80000004;
inline constexpr std::uint32_t EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008C;
inline constexpr std::uint32_t EXCEPTION_FLT_DENORMAL_OPERAND = 0xC000008D;
inline constexpr std::uint32_t EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E;
inline constexpr std::uint32_t EXCEPTION_FLT_INEXACT_RESULT = 0xC000008F;
inline constexpr std::uint32_t EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
inline constexpr std::uint32_t EXCEPTION_FLT_OVERFLOW = 0xC0000091;
inline constexpr std::uint32_t EXCEPTION_FLT_STACK_CHECK = 0xC0000092;
inline constexpr std::uint32_t EXCEPTION_FLT_UNDERFLOW = 0xC0000093;
inline constexpr std::uint32_t EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
inline constexpr std::uint32_t EXCEPTION_INT_OVERFLOW = 0xC0000095;
inline constexpr std::uint32_t EXCEPTION_PRIV_INSTRUCTION = 0xC0000096;
inline constexpr std::uint32_t EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
inline constexpr std::uint32_t EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
inline constexpr std::uint32_t EXCEPTION_NONCONTINUABLE_EXCEPTION = 0xC0000025;
inline constexpr std::uint32_t EXCEPTION_STACK_OVERFLOW = 0xC00000FD;
inline constexpr std::uint32_t EXCEPTION_INVALID_DISPOSITION = 0xC0000026;
inline constexpr std::uint32_t EXCEPTION_GUARD_PAGE = 0x80000001;
inline constexpr std::uint32_t EXCEPTION_INVALID_HANDLE = 0xC0000008;
