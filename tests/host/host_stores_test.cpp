// A host's stores are its own: made on first use, replaced on renewal, and gone with the host,
// so a host made where another one lived starts afresh and a run of many hosts keeps none of
// the old ones' state or memory.

#include "host/environment_store.h"
#include "host/host.h"
#include "host/host_stores.h"
#include "host/project_store.h"
#include "host/step_journal.h"
#include "platform/gsroot/memory.h"
#include "platform/io/location_count.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

// A store that counts its live instances and notes, as it goes, its name in a shared log.
struct Counted
{
    explicit Counted(std::vector<std::string>* log = nullptr, std::string name = "counted")
        : log(log), name(std::move(name))
    {
        ++live;
    }
    ~Counted()
    {
        --live;
        if (log != nullptr)
            log->push_back(name);
    }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    static int live;
    std::vector<std::string>* log;
    std::string name;
    int value = 0;
};
int Counted::live = 0;

struct Other : Counted
{
    using Counted::Counted;
};

// A store whose destructor reaches a store made before it.
struct Reaching
{
    explicit Reaching(host::Host_stores& stores) : stores(stores) {}
    ~Reaching() { seen = stores.get<Counted>().value; }
    host::Host_stores& stores;
    static int seen;
};
int Reaching::seen = 0;

// Room for one host, so that hosts can be made one after another at the same address.
struct Host_place
{
    alignas(host::Host) std::byte bytes[sizeof(host::Host)];

    host::Host& make() { return *new (bytes) host::Host(); }
    void destroy(host::Host& made) { made.~Host(); }
};

} // namespace

TEST(HostStores, AStoreIsMadeOnceAndFoundByItsType)
{
    host::Host_stores stores;
    EXPECT_EQ(stores.find<Counted>(), nullptr);
    Counted& made = stores.get<Counted>();
    made.value = 7;
    EXPECT_EQ(&stores.get<Counted>(), &made);
    EXPECT_EQ(stores.find<Counted>(), &made);
    EXPECT_EQ(stores.find<Other>(), nullptr);
    stores.get<Other>().value = 9;
    EXPECT_EQ(stores.get<Counted>().value, 7);
    EXPECT_EQ(stores.size(), 2u);
}

TEST(HostStores, RenewalReplacesTheStoreAndDropRemovesIt)
{
    const int before = Counted::live;
    host::Host_stores stores;
    stores.get<Counted>().value = 7;
    Counted& renewed = stores.renew<Counted>();
    EXPECT_EQ(renewed.value, 0);
    EXPECT_EQ(Counted::live, before + 1);
    stores.drop<Counted>();
    EXPECT_EQ(Counted::live, before);
    EXPECT_EQ(stores.find<Counted>(), nullptr);
    stores.drop<Counted>(); // none to drop: nothing happens
    EXPECT_EQ(stores.size(), 0u);
}

TEST(HostStores, StoresGoLastMadeFirstAndADestructorMayReachAnEarlierStore)
{
    std::vector<std::string> log;
    {
        host::Host_stores stores;
        stores.get<Counted>(&log, "first").value = 42;
        stores.get<Reaching>(stores);
        stores.get<Other>(&log, "last");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"last", "first"}));
    EXPECT_EQ(Reaching::seen, 42);
}

TEST(HostStores, DestroyingAHostDestroysItsStores)
{
    const int counted = Counted::live;
    const std::int64_t locations = IO::LiveLocationCount();
    const std::int64_t handles = BMLiveHandleCount();
    {
        host::Host made;
        made.stores().get<Counted>();
        host::environment_store(made).open_project("C:\\Projects\\site.pln", "C:\\Shared\\site");
        host::project_store(made).addon_data["notes"] = {1, 0x5757, std::string(4096, 'x')};
        EXPECT_EQ(Counted::live, counted + 1);
        EXPECT_GT(IO::LiveLocationCount(), locations);
    }
    EXPECT_EQ(Counted::live, counted);
    EXPECT_EQ(IO::LiveLocationCount(), locations);
    EXPECT_EQ(BMLiveHandleCount(), handles);
}

TEST(HostStores, AHostMadeWhereAnotherLivedStartsAfresh)
{
    auto place = std::make_unique<Host_place>();
    host::Host& first = place->make();
    first.stores().get<Counted>().value = 5;
    host::project_store(first).addon_data["notes"] = {1, 0x5757, "first host's"};
    host::environment_store(first).open_project("C:\\Projects\\site.pln");
    // The state before the second step: undoing it on this host would put the notes back.
    host::note_step_start(first, 2);
    place->destroy(first);

    host::Host& second = place->make();
    ASSERT_EQ(&second, &first);
    EXPECT_EQ(second.stores().find<Counted>(), nullptr);
    EXPECT_TRUE(host::project_store(second).addon_data.empty());
    EXPECT_TRUE(host::environment_store(second).untitled);
    // The first host's journal went with it: there is no second step to undo.
    host::undo_step_state(second, 2);
    EXPECT_TRUE(host::project_store(second).addon_data.empty());
    place->destroy(second);
}
