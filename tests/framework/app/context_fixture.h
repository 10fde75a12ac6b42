#pragma once

// The in-process host with its project and environment stores at hand, an application object
// of the test's own, and a data loader whose describe and loaded calls are counted.

#include "framework/app/application.h"
#include "framework/files/data_load.h"
#include "framework/files/data_ref.h"
#include "framework/files/data_tree.h"
#include "host/environment_store.h"
#include "host/project_store.h"
#include "platform/api/fourcc.h"
#include "support/host_fixture.h"

#include <cstdint>
#include <functional>
#include <string>

namespace context_test
{

using platform::api::fourcc;

class Counting_loader : public Archi_frame::Archi_data_load
{
  public:
    Counting_loader(std::uint8_t store_in_project, std::uint32_t version)
        : Archi_data_load(store_in_project, version)
    {
    }

    bool describe(const Archi_frame::Archi_data_ref& tree) override
    {
        ++describes;
        if (declare && tree)
            declare(*tree);
        return true;
    }
    bool loaded(Archi_frame::Archi_data_tree& tree) override
    {
        ++after_loads;
        loaded_nodes = tree.node_count();
        return true;
    }

    // Run by describe on the tree it is given.
    std::function<void(Archi_frame::Archi_data_tree&)> declare;
    int describes = 0;
    int after_loads = 0;
    std::int32_t loaded_nodes = -1;
};

class ContextFixture : public Host_fixture
{
  protected:
    host::Environment_store& env() { return host::environment_store(host()); }
    host::Project_store& project() { return host::project_store(host()); }

    // Adds a loaded library part of that name; its index.
    std::int32_t add_part(const std::u16string& name)
    {
        host::Project_part part;
        part.name = name;
        return project().add_part(part);
    }

    std::size_t calls(std::size_t slot, const char (&code)[5])
    {
        return host().count_calls(slot, fourcc(code));
    }

    // Dropped before the host goes, so that nothing the context holds outlives it.
    void TearDown() override
    {
        application.reset();
        Host_fixture::TearDown();
    }

    std::unique_ptr<Archi_frame::Archi_application> application =
        std::make_unique<Archi_frame::Archi_application>();
};

} // namespace context_test
