#pragma once

// The host's attribute pickers: the interface code 'SUCC' (slot 59) that turns a dialog's user
// item into a picker, and the attribute details the material picker's list reads: a material's
// surface colour, flag word, fill and texture, a fill's kind and pattern. The attributes
// themselves (names, indices) are the project store's; the details given here are laid into
// the attribute records that slot 71 answers.

#include "host/host.h"
#include "platform/api/project_records.h"
#include "platform/io/location.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host
{

struct Material_details
{
    double colour[3] = {0.0, 0.0, 0.0}; // red, green, blue, 0 to 1
    std::uint32_t flags = 0;            // 0x1000: the material has a texture
    std::int16_t fill = 0;              // the fill's index
    std::string texture;                // the texture file's path in the host's form; "" none
};

struct Fill_details
{
    std::uint32_t kind = 0; // 3: a fill without a pattern
    std::uint8_t pattern[8] = {};
};

// One 'SUCC' call as the host saw it.
struct User_control_setup_seen
{
    std::uint32_t control_type = 0;
    std::int16_t dialog_id = 0;
    std::int16_t item = 0;
    // The item was a user item of an open dialog and became a picker.
    bool accepted = false;
};

class Picker_store
{
  public:
    void set_material(std::int16_t index, const Material_details& details);
    void set_fill(std::int16_t index, const Fill_details& details);
    // Lays the details known for the record's attribute into its bytes.
    void lay_details(platform::api::project::Attribute_record& record) const;

    std::vector<User_control_setup_seen> setups;

  private:
    std::map<std::pair<std::uint32_t, std::int16_t>,
             std::vector<std::pair<std::size_t, std::string>>>
        attribute_details;
    std::map<std::int16_t, std::unique_ptr<IO::Location>> textures;
};

// The attribute type a picker shows (2 layers, 6 materials, 9 zone categories); 0 for the
// other control types.
std::uint32_t picker_attribute_type(std::uint32_t control_type);

// The store of that host (made on first use, emptied when the host installs its slots).
Picker_store& picker_store(Host& host);

// 'SUCC', and slot 71 answering the project store's attributes with their details. Installed
// after the project slots.
void install_picker_slots(Host& host);

} // namespace host
