#pragma once

// The base of the tools' element filters, which the plan cursor applies while it walks. The
// cursor owns the filter handed to its reset and destroys it when the next one comes, so a
// filter may hold members that need their destructor.

namespace Archi_frame
{

class Archi_element;

class Screen_elem
{
  public:
    Screen_elem() = default;
    Screen_elem(const Screen_elem&) = default;
    Screen_elem& operator=(const Screen_elem&) = default;
    virtual ~Screen_elem() = default;

    // True when the element passes; the element is null when the cursor could not make one.
    virtual bool test(Archi_element* element) = 0;
};

} // namespace Archi_frame
