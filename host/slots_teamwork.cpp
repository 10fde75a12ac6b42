// The teamwork slots: the connection, the two right tests, the reservation status of a
// component, and reserving and releasing it. Everything answers 0 until a test sets the state.

#include "host/environment_store.h"
#include "host/slot_groups.h"

namespace host
{

namespace api = platform::api;

namespace
{

// Passes on the null of a call that found no host, so the slots below have a single pointer to
// test.
Environment_store* store_of(Host* host)
{
    return host == nullptr ? nullptr : &environment_store(*host);
}

// Answers 1 only when a host is there and its connected flag is set. The call is recorded first,
// so it is noted whatever the answer.
Host_result connected()
{
    Environment_store* s =
        store_of(record_slot_call(api::slot_host_teamwork_281, "host_teamwork_281"));
    return s != nullptr && s->teamwork_connected ? 1 : 0;
}

// The online flag is read apart from the connected one; neither implies the other here.
Host_result online()
{
    Environment_store* s =
        store_of(record_slot_call(api::slot_host_teamwork_282, "host_teamwork_282"));
    return s != nullptr && s->teamwork_online ? 1 : 0;
}

// Answers 1 only when the component's key is in rights_a. A null component answers 0, the same as
// a right that is not held.
Host_result right_a(const GS::Guid* component)
{
    Environment_store* s =
        store_of(record_slot_call(api::slot_host_teamwork_283, "host_teamwork_283"));
    return s != nullptr && component != nullptr &&
                   s->rights_a.count(Environment_store::component_key(*component)) != 0
               ? 1
               : 0;
}

// As right_a, but against a set of its own, so a component can have one right without the other.
Host_result right_b(const GS::Guid* component)
{
    Environment_store* s =
        store_of(record_slot_call(api::slot_host_teamwork_284, "host_teamwork_284"));
    return s != nullptr && component != nullptr &&
                   s->rights_b.count(Environment_store::component_key(*component)) != 0
               ? 1
               : 0;
}

// Writes the list only when another user holds the component. In the other cases it is left as the
// caller passed it, not emptied.
void fill_conflicts(const Teamwork_component& component, env::Conflict_list* conflicts)
{
    if (conflicts != nullptr && component.holder == Teamwork_component::Holder::other)
        *conflicts = component.holders;
}

// 1 free, 2 held by this user, 3 held by another (whose names go to the conflicts list).
std::int32_t status(const GS::Guid* component, env::Conflict_list* conflicts)
{
    Environment_store* s =
        store_of(record_slot_call(api::slot_host_teamwork_285, "host_teamwork_285"));
    if (s == nullptr || component == nullptr)
        return 0;
    // The subscript adds a default entry for a component not met before, so even asking for a
    // status can grow the map.
    const Teamwork_component& c = s->components[Environment_store::component_key(*component)];
    fill_conflicts(c, conflicts);
    switch (c.holder)
    {
    case Teamwork_component::Holder::nobody:
        return env::component_free;
    case Teamwork_component::Holder::me:
        return env::component_mine;
    case Teamwork_component::Holder::other:
        break;
    }
    return 3;
}

Host_result reserve(const GS::Guid* component, env::Conflict_list* conflicts)
{
    Environment_store* s =
        store_of(record_slot_call(api::slot_host_teamwork_287, "host_teamwork_287"));
    if (s == nullptr)
        return api::err_no_host;
    if (component == nullptr)
        return api::err_bad_argument;
    // Counted before the answer is chosen, so refused attempts count too; calls with a null
    // component do not.
    ++s->reserve_count;
    // An answer set to anything but err_ok ends the call here, with the holder and the conflicts
    // list untouched.
    if (s->reserve_answer != api::err_ok)
        return s->reserve_answer;
    Teamwork_component& c = s->components[Environment_store::component_key(*component)];
    // A component held by another stays with its holder. One already held by this user falls
    // through and is reserved again with err_ok.
    if (c.holder == Teamwork_component::Holder::other)
    {
        fill_conflicts(c, conflicts);
        return api::err_not_found;
    }
    c.holder = Teamwork_component::Holder::me;
    return api::err_ok;
}

Host_result release(const GS::Guid* component)
{
    Environment_store* s =
        store_of(record_slot_call(api::slot_host_teamwork_288, "host_teamwork_288"));
    if (s == nullptr)
        return api::err_no_host;
    if (component == nullptr)
        return api::err_bad_argument;
    // Counted on the same terms as reservations: after the argument test, before the set answer.
    ++s->release_count;
    if (s->release_answer != api::err_ok)
        return s->release_answer;
    Teamwork_component& c = s->components[Environment_store::component_key(*component)];
    // Only this user's own hold can be given up. A second release of the same component finds it
    // free and answers err_not_found.
    if (c.holder != Teamwork_component::Holder::me)
        return api::err_not_found;
    c.holder = Teamwork_component::Holder::nobody;
    return api::err_ok;
}

} // namespace

// The numbers are not an unbroken run: status takes 285 and reserve takes 287.
void install_teamwork_slots(Host& host)
{
    host.set_slot_typed<api::slot_host_teamwork_281>(&connected);
    host.set_slot_typed<api::slot_host_teamwork_282>(&online);
    host.set_slot_typed<api::slot_host_teamwork_283>(&right_a);
    host.set_slot_typed<api::slot_host_teamwork_284>(&right_b);
    host.set_slot_typed<api::slot_host_teamwork_285>(&status);
    host.set_slot_typed<api::slot_host_teamwork_287>(&reserve);
    host.set_slot_typed<api::slot_host_teamwork_288>(&release);
}

} // namespace host
