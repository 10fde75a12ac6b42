// A scenario's project set up in the host, as a run does before the module loads. A project the
// reader refuses names its place; one it takes is set up whole: the host answers no refusal,
// every element stands under its id with the type, layer, story (and GUID, when given) and the
// polygon and level handles as written, every attribute is found by its name, every part is in
// the library, and only fixture elements are selected. Library files are the host's own.

#include "fuzz/support/fuzz_support.h"
#include "host/element_store.h"
#include "host/host.h"
#include "host/project_store.h"
#include "host/scenario.h"

#include <cstdio>
#include <set>

namespace
{

namespace el = platform::api::element;

// The memo fields the fixture writes for outlines and mesh levels: the host keeps them as given.
constexpr std::size_t geometry_fields[] = {0, 1, 2, 7, 8, 9};

void check_element(const host::Element_store& store, const host::Fixture_element& element)
{
    const auto named = store.named.find(element.id);
    FUZZ_CHECK(named != store.named.end());
    const host::Stored_element* stored = store.find(named->second);
    FUZZ_CHECK(stored != nullptr);
    const el::Element_record& written = element.element.record;
    const el::Element_record& kept = stored->record;
    FUZZ_CHECK(kept.header.type == written.header.type);
    FUZZ_CHECK(kept.header.layer == written.header.layer);
    FUZZ_CHECK(kept.header.story == written.header.story);
    FUZZ_CHECK(written.header.guid.is_null() || kept.header.guid == written.header.guid);
    for (const std::size_t field : geometry_fields)
        FUZZ_CHECK(stored->memo.fields[field] == element.element.memo.fields[field]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    host::Scenario scenario;
    std::string error;
    if (!host::read_scenario_text(text, "", scenario, error))
    {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    host::Host& host = environment.host();
    const std::string refused = host::set_up_project(host, scenario.project);
    if (!refused.empty())
    {
        // The reader takes only what the host takes: a refusal here is a fixture it let pass.
        std::fprintf(stderr, "%s\n", refused.c_str());
        FUZZ_CHECK(refused.empty());
    }

    const host::Scenario_project& project = scenario.project;
    host::Element_store& elements = host::element_store(host);
    FUZZ_CHECK(elements.all().size() == project.elements.elements.size());
    for (const host::Fixture_element& element : project.elements.elements)
        check_element(elements, element);

    host::Project_store& store = host::project_store(host);
    for (const host::Fixture_attribute& attribute : project.attributes)
        FUZZ_CHECK(store.attribute_index(attribute.type, attribute.name) > 0);
    FUZZ_CHECK(store.part_at(std::int32_t(project.library.size())) != nullptr ||
               project.library.empty());
    FUZZ_CHECK(store.part_at(std::int32_t(project.library.size()) + 1) == nullptr);

    const std::set<std::string> chosen(project.elements.selection.begin(),
                                       project.elements.selection.end());
    FUZZ_CHECK(store.selection.size() <= chosen.size());
    for (const std::string& id : chosen)
        FUZZ_CHECK(elements.named.count(id) == 1);
    return 0;
}
