#pragma once

// The library cursor with a cache: one definition per part index, kept for the life of the
// project context; callers get copies.

#include "framework/libpart/library.h"

#include <map>
#include <memory>

namespace Archi_frame
{

class Archi_lib_cache : public Archi_library
{
  public:
    // Without a project context: no filters, standing on nothing, an empty cache.
    Archi_lib_cache();
    explicit Archi_lib_cache(Archi_project_services* owner);
    ~Archi_lib_cache() override;

    // The cached definition of the index, read from the host on a miss (a miss the host
    // cannot answer is not remembered); the cache keeps it.
    const Archi_libpart_definition* get_part(std::int32_t index);
    // A copy of the cached definition, which the caller owns; null when there is none.
    std::unique_ptr<Archi_libpart_definition> definition_at(std::int32_t index) override;
    void drop_part(std::int32_t index);
    std::size_t cached_count() const { return parts.size(); }

  private:
    std::map<std::int32_t, std::unique_ptr<Archi_libpart_definition>> parts;
};

} // namespace Archi_frame
