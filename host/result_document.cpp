// Writing the result document.

#include "host/result_document.h"

#include "host/element_document.h"
#include "host/scenario_elements.h"

#include <map>
#include <string>

namespace host
{

using ojson = nlohmann::ordered_json;
using platform::api::Host_guid;

namespace
{

// Writes the parts of the document that come from the element store, while write_result_document
// walks everything else and calls in here where elements belong. A step's entry becomes a short
// reference when the store still holds the element as that step left it, and the element as it
// stood at the step's mark otherwise. Both tests use the mark kept in Step_changes, so the store
// and its journal must not change between the last step and the end of the writing.
struct Writer
{
    Json_stream& out;
    Host& host;
    const std::vector<Step_changes>& steps;
    bool by_reference;
    // The caller initialises only the four members above; these two are then built from `host` and
    // `store`, so they must stay declared after them and in this order.
    Element_store& store = element_store(host);
    Element_names names = element_names(store);

    void step_elements(std::size_t step)
    {
        // Stands in for a step that has no recorded changes, which gets three empty lists. With
        // two entries in `steps`, index 2 takes this path.
        const Step_changes none;
        const Step_changes& changes = step < steps.size() ? steps[step] : none;
        out.begin_object();
        out.key("created");
        entries(changes.changes.created, changes.mark);
        out.key("changed");
        entries(changes.changes.changed, changes.mark);
        out.key("deleted");
        out.begin_array();
        for (const Host_guid& guid : changes.changes.deleted)
            out.value(guid_text(guid));
        out.end();
        out.end();
    }

    void entries(const std::vector<Host_guid>& guids, std::size_t mark)
    {
        out.begin_array();
        for (const Host_guid& guid : guids)
        {
            const Stored_element* now = store.find(guid);
            // An element created in the first step and changed in the third fails this test for
            // the first step, whose mark lies before the change, and passes it for the third.
            if (now != nullptr && (by_reference || !store.changed_since(guid, mark)))
            {
                write_element_reference(out, *now, names, in_the_project);
                continue;
            }
            // Reached when the element is gone or has changed since the mark. If the store has no
            // state for that moment either, the GUID alone is written, so the list keeps its
            // length.
            const Stored_element* then = store.stood_at(guid, mark);
            if (then == nullptr)
                out.value(guid_text(guid));
            else if (by_reference)
                write_element_reference(out, *then, names, "this step");
            else
                write_element(out, host, *then, names);
        }
        out.end();
    }

    void project_elements()
    {
        if (!by_reference)
        {
            write_elements(out, host);
            return;
        }
        out.begin_array();
        for (const Stored_element* element : store.all())
            write_element_reference(out, *element, names, in_the_project);
        out.end();
    }

    // The object, with the elements where its key "elements" holds null.
    template <class Elements> void object_with_elements(const ojson& object, Elements elements)
    {
        out.begin_object();
        for (auto it = object.begin(); it != object.end(); ++it)
        {
            out.key(it.key());
            // Only a null is replaced; an "elements" key with a value of its own is written as it
            // stands. The key is already out, so the callback must write exactly one value.
            if (it.key() == "elements" && it.value().is_null())
                elements();
            else
                out.value(it.value());
        }
        out.end();
    }
};

} // namespace

bool write_result_document(Json_stream& out, Host& host, const ojson& document,
                           const std::vector<Step_changes>& steps, bool by_reference)
{
    Writer writer{out, host, steps, by_reference};
    out.begin_object();
    for (auto it = document.begin(); it != document.end(); ++it)
    {
        out.key(it.key());
        if (it.key() == "steps" && it.value().is_array())
        {
            out.begin_array();
            std::size_t number = 0;
            for (const ojson& step : it.value())
            {
                // Changes are matched to steps by position in the list, not by the number a step
                // carries under "step".
                const std::size_t at = number++;
                writer.object_with_elements(step, [&] { writer.step_elements(at); });
            }
            out.end();
        }
        else if (it.key() == "project" && it.value().is_object())
            writer.object_with_elements(it.value(), [&] { writer.project_elements(); });
        else
            out.value(it.value());
    }
    out.end();
    return out.flush();
}

void resolve_element_references(ojson& document)
{
    if (!document.contains("project") || !document["project"].contains("elements") ||
        !document.contains("steps"))
        return;
    // The pointers lead into the project's list, which stays untouched below; only entries under
    // "steps" are overwritten, so they remain valid throughout.
    std::map<std::string, const ojson*> by_guid;
    for (const ojson& element : document["project"]["elements"])
        if (element.is_object() && element.contains("guid"))
            by_guid[element["guid"].get<std::string>()] = &element;
    for (ojson& step : document["steps"])
    {
        if (!step.contains("elements") || !step["elements"].is_object())
            continue;
        for (const char* list : {"created", "changed"})
        {
            if (!step["elements"].contains(list))
                continue;
            for (ojson& entry : step["elements"][list])
            {
                // Entries already in full and bare GUID strings stay as they are.
                if (!entry.is_object() || !entry.contains(in_full_key) || !entry.contains("guid"))
                    continue;
                const auto found = by_guid.find(entry["guid"].get<std::string>());
                if (found != by_guid.end())
                    entry = *found->second;
            }
        }
    }
}

} // namespace host
