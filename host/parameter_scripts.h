#pragma once

// The parameter scripts of the stand-in's library parts: what a part's own script does to the
// parameters of one of its placed objects when the add-on stores the object, as the real host
// runs a part's parameter script on every change. The scripts are kept by part name; a part
// without one keeps the parameters as sent.
//
//   "Vellacor Car Parking"   once "updateAll" is stored true, "park_number" becomes the number
//                            of 2.5 m spaces along the object's A side; "updateAll" stays set.

#include "host/element_store.h"
#include "host/environment_store.h"

#include <functional>
#include <string>
#include <vector>

namespace host
{

// Changes the parameters of the object (its record as stored) in place.
using Parameter_script =
    std::function<void(const el::Element_record& record, std::vector<Host_parameter>& parameters)>;

// Gives the part of that name a script (an empty one takes it away); the built-in ones are
// there from the start.
void set_parameter_script(const std::u16string& part_name, Parameter_script script);

// Runs the script of the object's part on the parameters of its memo; nothing for an element
// that is no object, a part without a script or a memo without parameters. A list the script
// leaves that cannot be made into records keeps the parameters as they were.
void run_parameter_script(Host& host, Stored_element& element);

} // namespace host
