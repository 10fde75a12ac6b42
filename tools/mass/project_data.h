#pragma once

// What the tools keep in each project: their data tree is loaded from and stored into the
// project, at data version 100. The application object holds it as its data loader; it is not
// a listener.

#include "framework/files/data_load.h"

#include <cstdint>

class project_data : public Archi_frame::Archi_data_load
{
  public:
    static constexpr std::uint32_t data_version = 100;

    // Stored in the project, version 100, its flag set.
    project_data();
    ~project_data() override;
};
