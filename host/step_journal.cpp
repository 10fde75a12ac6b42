// The state an undoable step found of the links, groups and add-on data.

#include "host/step_journal.h"

#include "host/element_links.h"
#include "host/groups.h"
#include "host/project_store.h"

#include <map>
#include <string>

namespace host
{

namespace
{

struct Step_state
{
    Element_links_store links;
    Group_store groups;
    std::map<std::string, Stored_addon_data> addon_data;
};

// The state before each undoable step (a type of its own to be the host's store).
struct Step_journal
{
    std::map<std::size_t, Step_state> by_step;
};

std::map<std::size_t, Step_state>& journal_of(Host& host)
{
    return host.stores().get<Step_journal>().by_step;
}

} // namespace

void note_step_start(Host& host, std::size_t step)
{
    auto& journal = journal_of(host);
    if (step <= 1)
        journal.clear();
    journal[step] = Step_state{element_links_store(host), group_store(host),
                               project_store(host).addon_data};
}

void undo_step_state(Host& host, std::size_t step)
{
    auto& journal = journal_of(host);
    const auto noted = journal.find(step);
    if (noted == journal.end())
        return;
    element_links_store(host) = std::move(noted->second.links);
    group_store(host) = std::move(noted->second.groups);
    project_store(host).addon_data = std::move(noted->second.addon_data);
    journal.erase(noted);
}

} // namespace host
