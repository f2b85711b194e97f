/*
 * Keeps a stack of JSON pointers: each field or element pushes its parent's pointer extended by
 * one step and pops it when done.
 */
#include "engine/data/FieldPathVisitor.h"

#include "engine/data/JsonText.h"

namespace engine {

bool FieldPathVisitor::BeginField(const char* name) {
    path_.push_back(JsonText::Pointer(path_.back(), name));
    return true;
}

void FieldPathVisitor::EndField() { path_.pop_back(); }

// Returning the current size makes the resize in Value a no-op.
size_t FieldPathVisitor::BeginList(size_t currentSize, bool /*fixedSize*/) { return currentSize; }

void FieldPathVisitor::BeginElement(size_t index) { path_.push_back(JsonText::Pointer(path_.back(), index)); }

void FieldPathVisitor::EndElement() { path_.pop_back(); }

}  // namespace engine
