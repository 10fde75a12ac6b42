/*
 * Keeps a list of picks and mirrors it into the host's selection on request. Picks enter through
 * add_reference, which add_element and append also reach. Clearing and dropping by chosen flag go
 * through cut_from, the one place where element objects are deleted, and only while the ownership
 * flag is set; remove_at deletes just the pick. Host calls for selecting, deselecting or deleting
 * work on the elements the picks point at, so they must come before those objects go.
 */
#include "framework/database/select.h"

#include "framework/base/host_api.h"
#include "framework/database/element.h"
#include "framework/database/selection_handle.h"
#include "platform/api/slot_functions.h"
#include "platform/gsroot/memory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_set>

namespace Archi_frame
{

namespace api = platform::api;

Archi_select::Archi_select(Archi_drawing* owner, std::int32_t capacity) : owner(owner)
{
    if (capacity > 0)
        picks.reserve(std::size_t(capacity));
}

Archi_select::~Archi_select()
{
    // Although clear is virtual, the call from a destructor runs this class's version, not an
    // override.
    clear(false);
}

void Archi_select::clear(bool host_first)
{
    if (host_first)
        host_call<api::slot_host_selection_change>(GSHandle(nullptr), 0u, 0u);
    cut_from(0);
}

void Archi_select::cut_from(std::size_t from)
{
    if (from >= picks.size())
        return;
    // An element object may sit behind several picks (a pick and its copy, or the same object
    // added twice): it is deleted once, and only when no kept pick still points at it.
    std::unordered_set<Archi_element*> doomed;
    if (owns_elements)
    {
        // Elements are gathered before the picks are deleted, as only the picks lead to them. A
        // shared pick does not doom its element when cut, but any kept pick, shared or not, saves
        // it.
        for (std::size_t i = from; i < picks.size(); ++i)
            if (!picks[i]->is_shared() && picks[i]->get_element() != nullptr)
                doomed.insert(picks[i]->get_element());
        for (std::size_t i = 0; i < from; ++i)
            doomed.erase(picks[i]->get_element());
    }
    for (std::size_t i = from; i < picks.size(); ++i)
        delete picks[i];
    picks.resize(from);
    for (Archi_element* element : doomed)
        delete element;
}

bool Archi_select::add_element(Archi_element* element, bool select)
{
    // If the allocation fails, the null pick is ignored by add_reference.
    Archi_pick* pick = new (std::nothrow) Archi_pick(element);
    add_reference(pick, select);
    return true;
}

void Archi_select::add_reference(Archi_pick* pick, bool select)
{
    if (pick == nullptr)
        return;
    // Room grows in steps of 20, so a full list of 20 gets space for 40.
    if (picks.size() == picks.capacity())
        picks.reserve(picks.capacity() + 20);
    picks.push_back(pick);
    if (select)
        pick->select();
}

bool Archi_select::remove_matching(const Archi_element& element, bool deselect)
{
    // Compares type and index rather than addresses, so a different object standing for the same
    // database element matches.
    auto same = [&](const Archi_pick* pick)
    {
        const Archi_element* held = pick->get_element();
        return held != nullptr && held->get_index() == element.get_index() &&
               held->get_type() == element.get_type();
    };
    auto found = std::find_if(picks.begin(), picks.end(), same);
    if (found == picks.end())
        return false;
    return remove_at(std::int32_t(found - picks.begin()), deselect);
}

bool Archi_select::remove_at(std::int32_t index, bool deselect)
{
    if (index < 0 || std::size_t(index) >= picks.size())
        return false;
    Archi_pick* pick = picks[std::size_t(index)];
    // The host is asked while the pick still exists. The pick goes even if the host refuses; only
    // the answer tells.
    const bool answer = deselect ? pick->deselect() : true;
    delete pick;
    picks.erase(picks.begin() + index);
    return answer;
}

Archi_pick* Archi_select::at(std::int32_t index) const
{
    if (index < 0 || std::size_t(index) >= picks.size())
        return nullptr;
    return picks[std::size_t(index)];
}

bool Archi_select::mirror(std::uint32_t add) const
{
    std::vector<Archi_element*> elements;
    elements.reserve(picks.size());
    // A pick without an element puts a null into the list.
    for (const Archi_pick* pick : picks)
        elements.push_back(pick->get_element());
    return change_host_selection_of(elements, add);
}

bool Archi_select::host_select()
{
    return mirror(1);
}

bool Archi_select::host_deselect()
{
    return mirror(0);
}

Archi_select& Archi_select::append(Archi_select& other)
{
    if (&other == this)
        return *this;
    // The other keeps its picks but no longer deletes the objects behind them; they may dangle
    // once this selection deletes those objects. This selection's own ownership flag is not
    // changed, so it frees them only if that flag is set.
    other.release_ownership();
    for (const Archi_pick* pick : other.picks)
        add_element(pick->get_element(), false);
    return *this;
}

void Archi_select::delete_all()
{
    GSHandle headers = BMAllocateHandle(GSSize(picks.size() * sizeof(Element_header)), 2, 0);
    // Without the handle nothing happens: the host is not called and the picks stay.
    if (headers == nullptr)
        return;
    BMModifyHandleState(headers, 1);
    std::memset(*headers, 0, picks.size() * sizeof(Element_header));
    std::uint32_t count = 0;
    for (const Archi_pick* pick : picks)
    {
        // A pick without an element still takes an entry, a default header, so the count equals
        // the number of picks.
        Element_header header;
        if (const Archi_element* element = pick->get_element())
        {
            header.type = element->get_type();
            header.index = element->get_index();
        }
        std::memcpy(*headers + count * sizeof(Element_header), &header, sizeof header);
        ++count;
    }
    BMModifyHandleState(headers, 3);
    host_call<api::slot_host_element_call_128>(reinterpret_cast<Element_header**>(headers), count);
    BMKillHandle(&headers);
    // The element objects are freed here by the usual ownership rule, after their types and
    // indices have gone to the host.
    clear(false);
}

void Archi_select::set_all_chosen(bool chosen)
{
    for (auto pick = picks.rbegin(); pick != picks.rend(); ++pick)
        (*pick)->set_chosen(chosen);
}

void Archi_select::drop_chosen()
{
    // Partitioning moves the unchosen picks to the front without keeping their order, so indices
    // taken earlier no longer hold. With 5 picks of which 2 are chosen, the cut starts at 3.
    auto first_chosen = std::partition(picks.begin(), picks.end(),
                                       [](const Archi_pick* pick) { return !pick->is_chosen(); });
    cut_from(std::size_t(first_chosen - picks.begin()));
}

void Archi_select::keep_chosen()
{
    auto first_unchosen = std::partition(picks.begin(), picks.end(),
                                         [](const Archi_pick* pick) { return pick->is_chosen(); });
    cut_from(std::size_t(first_unchosen - picks.begin()));
}

} // namespace Archi_frame
