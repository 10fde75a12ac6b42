#pragma once

// The project's plan cursor: the one drawing the project context makes and every tool shares.

#include "framework/database/drawing.h"

namespace Archi_frame
{

class Archi_plan : public Archi_drawing
{
  public:
    Archi_plan(Archi_project_services* owner, std::uint32_t value, bool empty);
    ~Archi_plan() override;
};

} // namespace Archi_frame
