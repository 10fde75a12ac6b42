#pragma once

// What the fuzz targets share: a check that stops the run, a reader that cuts typed values out
// of the fuzzer's bytes, a guard that fails when a memory handle outlives the input, and the
// in-process host with a temporary drive C: for readers that reach files through the host.
//
// A target is tests/fuzz/<name>.cpp defining LLVMFuzzerTestOneInput (and, when it needs to,
// LLVMFuzzerInitialize); see tests/fuzz/README.md.

#include "host/host.h"
#include "platform/gsroot/memory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

class Temporary_sandbox;

namespace fuzz
{

// Prints what failed and where, and aborts: libFuzzer keeps the input as a finding, the replay
// test fails.
[[noreturn]] void fail(const char* what, const char* file, int line);

#define FUZZ_CHECK(condition) ((condition) ? void() : ::fuzz::fail(#condition, __FILE__, __LINE__))

// The fuzzer's bytes as a stream of values; past the end every value is zero and every text
// empty, so a target never has to test what is left before taking.
class Byte_reader
{
  public:
    Byte_reader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    template <typename T> T take()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        const std::size_t n = sizeof(T) < left() ? sizeof(T) : left();
        if (n > 0)
            std::memcpy(&value, data + pos, n);
        pos += n;
        return value;
    }
    // A value in [0, bound) (0 for a bound of 0).
    std::uint32_t take_below(std::uint32_t bound)
    {
        const std::uint32_t raw = take<std::uint32_t>();
        return bound == 0 ? 0 : raw % bound;
    }
    // Up to `count` bytes.
    std::string_view take_bytes(std::size_t count)
    {
        const std::size_t n = count < left() ? count : left();
        const std::string_view out(reinterpret_cast<const char*>(data) + pos, n);
        pos += n;
        return out;
    }
    std::string_view rest() { return take_bytes(left()); }
    std::size_t left() const { return size - pos; }
    bool empty() const { return left() == 0; }

  private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

// A new memory handle holding the bytes (a handle of size 0 for none).
GSHandle handle_of(std::string_view bytes);
// A handle of the next bytes: a 16-bit length, then up to that many bytes.
GSHandle take_handle(Byte_reader& bytes);

// Fails, when it goes, if memory handles or pointer blocks taken while it lived are alive.
class No_leak
{
  public:
    No_leak();
    ~No_leak();
    No_leak(const No_leak&) = delete;
    No_leak& operator=(const No_leak&) = delete;

  private:
    std::int64_t handles;
    std::int64_t pointers;
};

// The simulated host with its function table handed to the framework and the add-on's
// resources attached, as the add-on runs; with a sandbox, drive C: is a temporary folder with
// the host's special folders (C:\App, C:\User) and the add-on lying in
// C:\App\Add-Ons\VellacorTools. Make one per input, or keep one for the whole run.
class Host_environment
{
  public:
    explicit Host_environment(bool sandbox = false);
    ~Host_environment();
    Host_environment(const Host_environment&) = delete;
    Host_environment& operator=(const Host_environment&) = delete;

    host::Host& host() { return *simulated; }
    // A new host in place of the old one, the logs of the last input gone: a target keeping
    // the environment for the run calls it first thing, so nothing piles up from input to input
    // (which libFuzzer would take for a leak and check at every input).
    void fresh_host();
    // Hands the host's function table to the framework again: after a target replaced slots
    // of the host, so that the framework calls the replacements.
    void hand_over();
    // The POSIX path of drive C: ("" without a sandbox).
    std::string root() const;
    // The add-on's folder of the user's copies of its files, below drive C:.
    static constexpr const char* user_folder = "User/Graphisoft/VellacorTools/ArchiCAD 14";
    // Writes a file below drive C: (a POSIX relative path), making its folders.
    void write_posix(const std::string& relative, std::string_view content) const;
    std::string read_posix(const std::string& relative) const;
    bool posix_exists(const std::string& relative) const;
    void remove_posix(const std::string& relative) const;

  private:
    // The host with its stores, which go with it when a fresh one takes its place.
    std::optional<host::Host> simulated;
    std::unique_ptr<Temporary_sandbox> drive;
};

} // namespace fuzz
