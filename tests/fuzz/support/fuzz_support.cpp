/*
 * Turns fuzzer bytes into handles, stops the process on a failed check and runs the framework
 * against a simulated host. The environment starts the framework and attaches the module once,
 * while the host behind the function table can be replaced for each input. The framework is given
 * the address of a table inside that host, so the table is reset before the host goes. Leak checks
 * compare the live handle and pointer counts at both ends of a scope.
 */
#include "fuzz/support/fuzz_support.h"

#include "framework/app/framework_start.h"
#include "framework/base/host_api.h"
#include "host/host.h"
#include "platform/dg/alert.h"
#include "platform/dg/dialog_log.h"
#include "platform/gsroot/memory.h"
#include "platform/win/debug_output.h"
#include "resources/embedded.h"
#include "support/io_sandbox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fuzz
{

// Empty input still goes through the allocation, with size 0, and only the copy is skipped. The
// caller has to release the handle.
GSHandle handle_of(std::string_view bytes)
{
    GSHandle handle = BMAllocateHandle(GSSize(bytes.size()), 2, 0);
    if (!bytes.empty())
        std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

// The 16-bit length is taken first, then that many bytes are asked for: a length of 3 asks for the
// next three.
GSHandle take_handle(Byte_reader& bytes)
{
    return handle_of(bytes.take_bytes(bytes.take<std::uint16_t>()));
}

void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

No_leak::No_leak() : handles(BMLiveHandleCount()), pointers(BMLivePtrCount()) {}

// The counts must match exactly, so releasing something allocated before the guard fails as well.
// Locals declared after the guard are destroyed before this runs.
No_leak::~No_leak()
{
    FUZZ_CHECK(BMLiveHandleCount() == handles);
    FUZZ_CHECK(BMLivePtrCount() == pointers);
}

Host_environment::Host_environment(bool sandbox)
{
    // As the add-on's initialisation: the folders below the application reach it.
    Archi_frame::start_framework();
    if (sandbox)
        drive = std::make_unique<Temporary_sandbox>();
    fresh_host();
    // Context and module come after the host has been handed over; with a sandbox, the module's
    // folder is created before its path is attached.
    Archi_frame::host_set_context(0x00C0FFEE12345678ull);
    if (drive)
    {
        drive->make_posix_folder("App/Add-Ons/VellacorTools");
        Archi_frame::host_attach_module(nullptr,
                                        "C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx",
                                        landovar_embedded_resources());
    }
    else
    {
        Archi_frame::host_attach_module(nullptr, "Vellacor Landovar.apx",
                                        landovar_embedded_resources());
    }
    FUZZ_CHECK(Archi_frame::host_resource_module() != rs_no_module);
}

void Host_environment::fresh_host()
{
    Archi_frame::reset_function_table_for_tests();
    simulated.reset();
    simulated.emplace();
    hand_over();
    // The dialog manager logs every call for tests: kept from input to input, a slow target's
    // run of hours fills the memory with it.
    DG_reset();
    DG_clear_alert_log();
    win_clear_debug_output();
}

// Targets that install their own slots or codes after fresh_host() call this again before using
// the framework.
void Host_environment::hand_over()
{
    Archi_frame::reset_function_table_for_tests();
    Archi_frame::set_imported_function_table(&simulated->table());
}

// Undoes the set-up from the framework inwards: the host outlives the module, and the sandbox goes
// last.
Host_environment::~Host_environment()
{
    Archi_frame::reset_function_table_for_tests();
    Archi_frame::host_clear_context();
    Archi_frame::host_detach_module();
    simulated.reset();
    drive.reset();
}

std::string Host_environment::root() const
{
    return drive ? drive->root() : std::string();
}

void Host_environment::write_posix(const std::string& relative, std::string_view content) const
{
    FUZZ_CHECK(drive != nullptr);
    const std::filesystem::path path = drive->root() + "/" + relative;
    // Missing parent folders are created, and binary mode keeps CR and LF bytes as given.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    FUZZ_CHECK(out.good());
}

std::string Host_environment::read_posix(const std::string& relative) const
{
    FUZZ_CHECK(drive != nullptr);
    return drive->read_posix(relative);
}

bool Host_environment::posix_exists(const std::string& relative) const
{
    return drive != nullptr && drive->posix_exists(relative);
}

void Host_environment::remove_posix(const std::string& relative) const
{
    FUZZ_CHECK(drive != nullptr);
    std::error_code ignored;
    // The error code overload reports a failed removal without throwing, and the result is
    // dropped.
    std::filesystem::remove(drive->root() + "/" + relative, ignored);
}

} // namespace fuzz
