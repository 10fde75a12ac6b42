#pragma once

// A counted reference to a data tree: taking or copying one adds to the tree's count,
// dropping one releases it (and the last release of a changed tree stores it).

#include "framework/files/data_tree.h"

namespace Archi_frame
{

class Archi_data_ref
{
  public:
    Archi_data_ref() = default;
    explicit Archi_data_ref(Archi_data_tree* tree);
    Archi_data_ref(const Archi_data_ref& other);
    Archi_data_ref& operator=(const Archi_data_ref& other);
    ~Archi_data_ref();

    Archi_data_tree* get() const { return tree; }
    Archi_data_tree* operator->() const { return tree; }
    Archi_data_tree& operator*() const { return *tree; }
    explicit operator bool() const { return tree != nullptr; }

  private:
    Archi_data_tree* tree = nullptr;
};

} // namespace Archi_frame
