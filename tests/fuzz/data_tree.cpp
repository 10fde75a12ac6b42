// The project data tree's stored form, as the project's add-on data hands it over. The first
// byte chooses the record's platform sign (bit 0 set: the other byte order); the rest are the
// stored bytes, at the tree's version.
//
// A stream that loads leaves the tree unchanged and unblocked and stores again in as many bytes
// (flag bytes other than 0 and 1 come back as 1, the numbers in this platform's order); what it
// stores loads and stores to the same bytes. A stream that is refused gives a reason
// with its offset, in the report window too, leaves the tree empty and blocked, and stays as it
// was in the project when the tree changes and its last reference goes.

#include "framework/files/data_tree.h"
#include "framework/files/data_ref.h"
#include "fuzz/support/fuzz_support.h"
#include "host/host.h"
#include "host/project_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::No_leak no_leak;
    fuzz::Host_environment environment;
    fuzz::Byte_reader reader(data, size);
    const std::uint16_t sign = (reader.take<std::uint8_t>() & 1) != 0 ? 0x5758 : 0x5757;
    const std::string stream(reader.rest());
    host::Project_store& project = host::project_store(environment.host());
    project.addon_data[""] = {100, sign, stream};

    Archi_frame::Archi_data_tree tree(100, 1);
    if (!tree.load())
    {
        FUZZ_CHECK(tree.is_blocked());
        FUZZ_CHECK(tree.node_count() == 0);
        FUZZ_CHECK(tree.get_load_error().find("(byte ") != std::string::npos);
        FUZZ_CHECK(!environment.host().report_lines().empty());
        FUZZ_CHECK(environment.host().report_lines().back().text == tree.get_load_error());
        {
            Archi_frame::Archi_data_ref ref(&tree);
            ref->set_number("Project Settings\\Section Gridlines", 1);
        }
        FUZZ_CHECK(project.addon_data[""].bytes == stream);
        FUZZ_CHECK(project.addon_data[""].platform_sign == sign);
        return 0;
    }
    FUZZ_CHECK(!tree.is_blocked());
    FUZZ_CHECK(!tree.is_changed());
    FUZZ_CHECK(tree.get_load_error().empty());
    FUZZ_CHECK(tree.store());
    const std::string stored = project.addon_data[""].bytes;
    FUZZ_CHECK(stored.size() == stream.size());

    Archi_frame::Archi_data_tree again(100, 1);
    FUZZ_CHECK(again.load());
    FUZZ_CHECK(again.node_count() == tree.node_count());
    FUZZ_CHECK(again.store());
    FUZZ_CHECK(project.addon_data[""].bytes == stored);
    return 0;
}
