/*
 * Pairs each add_ref on a tree with one release, through construction, assignment and destruction;
 * a null tree is passed over.
 */
#include "framework/files/data_ref.h"

namespace Archi_frame
{

Archi_data_ref::Archi_data_ref(Archi_data_tree* referenced) : tree(referenced)
{
    if (tree != nullptr)
        tree->add_ref();
}

Archi_data_ref::Archi_data_ref(const Archi_data_ref& other) : Archi_data_ref(other.tree) {}

Archi_data_ref& Archi_data_ref::operator=(const Archi_data_ref& other)
{
    if (tree == other.tree)
        return *this;
    // The new tree is counted before the old one is released, because that release may start a
    // store.
    Archi_data_tree* previous = tree;
    tree = other.tree;
    if (tree != nullptr)
        tree->add_ref();
    if (previous != nullptr)
        previous->release();
    return *this;
}

Archi_data_ref::~Archi_data_ref()
{
    if (tree != nullptr)
        tree->release();
}

} // namespace Archi_frame
