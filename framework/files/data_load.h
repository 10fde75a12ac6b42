#pragma once

// A declaration of the add-on's project data: whether the data tree lives in the project, the
// version a stored tree must carry to be loaded (and is stored with), and the operations that
// fill an empty tree and follow a load. The application object holds one and does not own it.

#include "framework/files/data_ref.h"

#include <cstdint>

namespace Archi_frame
{

class Archi_data_load
{
  public:
    Archi_data_load(std::uint8_t store_in_project, std::int32_t version);
    virtual ~Archi_data_load();

    // Fills an empty tree; the base declares nothing and answers false.
    virtual bool describe(const Archi_data_ref& tree);
    // After a stored tree was loaded into the tree without fault; the base does nothing.
    virtual bool loaded(Archi_data_tree& tree);
    virtual bool set_flag_off();
    virtual bool set_flag_on();

    bool get_flag() const { return flag != 0; }
    std::uint8_t get_store_in_project() const { return store_in_project; }
    std::int32_t get_version() const { return version; }

  protected:
    std::uint8_t flag = 0;
    std::uint8_t store_in_project;
    std::int32_t version;
};

} // namespace Archi_frame
