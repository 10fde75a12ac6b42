#pragma once

// The stores a host keeps for its session (its project, environment, elements, dialogs' values,
// and so on), one of each type, each made on first use and all going with the host: a host made
// where another one lived starts with none of the old one's state, and a run making many hosts
// keeps only the live ones' stores.
//
// A store is found by its type, so a file keeping a store of a plain container wraps it in a
// type of its own (two files keeping the same map type would otherwise share one store).

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace host
{

class Host_stores
{
  public:
    Host_stores() = default;
    ~Host_stores() { clear(); }
    Host_stores(const Host_stores&) = delete;
    Host_stores& operator=(const Host_stores&) = delete;

    // The store of the type, made from the arguments when there is none yet.
    template <class Store, class... Args> Store& get(Args&&... args)
    {
        const std::size_t index = index_of<Store>();
        if (index < by_type.size() && by_type[index] != nullptr)
            return static_cast<Kept<Store>*>(by_type[index])->value;
        return put<Store>(index, std::forward<Args>(args)...);
    }
    // The store of the type; null when none is made.
    template <class Store> Store* find() const
    {
        const std::size_t index = index_of<Store>();
        if (index < by_type.size() && by_type[index] != nullptr)
            return &static_cast<Kept<Store>*>(by_type[index])->value;
        return nullptr;
    }
    // A new store in place of the old one, which goes first.
    template <class Store, class... Args> Store& renew(Args&&... args)
    {
        const std::size_t index = index_of<Store>();
        drop(index);
        return put<Store>(index, std::forward<Args>(args)...);
    }
    template <class Store> void drop() { drop(index_of<Store>()); }

    // How many stores are made.
    std::size_t size() const { return made.size(); }
    // Destroys every store, the last made first, each taken out before it goes: a store's
    // destructor may still reach the stores made before it (one it reaches that is gone already
    // is made afresh and goes in its turn).
    void clear();

  private:
    struct Kept_store
    {
        virtual ~Kept_store() = default;
    };
    template <class Store> struct Kept final : Kept_store
    {
        template <class... Args> explicit Kept(Args&&... args) : value(std::forward<Args>(args)...)
        {
        }
        Store value;
    };

    static std::size_t next_index();
    template <class Store> static std::size_t index_of()
    {
        static const std::size_t index = next_index();
        return index;
    }
    template <class Store, class... Args> Store& put(std::size_t index, Args&&... args)
    {
        auto kept = std::make_unique<Kept<Store>>(std::forward<Args>(args)...);
        Store& store = kept->value;
        keep(index, std::move(kept));
        return store;
    }
    void keep(std::size_t index, std::unique_ptr<Kept_store> store);
    void drop(std::size_t index);

    std::vector<Kept_store*> by_type; // by the type's index; null where none is made
    std::vector<std::pair<std::size_t, std::unique_ptr<Kept_store>>> made; // in order of making
};

} // namespace host
