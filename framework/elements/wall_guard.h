#pragma once

// A wall placed in the project for a while: it leaves the project (and takes its openings
// with it) whatever way the work done with it ends, an exception included.

#include "framework/elements/wall.h"

#include <memory>

namespace Archi_frame
{

class Temporary_wall
{
  public:
    explicit Temporary_wall(std::unique_ptr<Archi_wall> wall) : wall(std::move(wall)) {}
    Temporary_wall(const Temporary_wall&) = delete;
    Temporary_wall& operator=(const Temporary_wall&) = delete;
    ~Temporary_wall()
    {
        if (wall)
            wall->remove();
    }
    Archi_wall* operator->() const { return wall.get(); }
    Archi_wall& operator*() const { return *wall; }
    explicit operator bool() const { return wall != nullptr; }

  private:
    std::unique_ptr<Archi_wall> wall;
};

} // namespace Archi_frame
