// Arrays of the run time: a block that starts with its number of dimensions and the size of each
// dimension (32-bit each), followed by the elements, one machine word each. The element count is the
// product of the dimension sizes. A member array of an object is never null: an empty array has one
// dimension of size 0.
#pragma once
#include <cstddef>
#include <cstdint>

namespace rt {

struct ValueArray {
    std::int32_t dimensions;
    std::int32_t sizes[1];   // `dimensions` entries; the elements follow, word-aligned
};

// A new one-dimensional array of `count` zeroed elements.
ValueArray* makeArray(std::size_t count = 0);
// A new array with the same dimensions and elements (elements copied as values).
ValueArray* copyArray(const ValueArray* array);
// Number of elements; 0 for a null array.
std::size_t arrayCount(const ValueArray* array);
// The first element; null for a null array.
std::intptr_t* arrayItems(ValueArray* array);
const std::intptr_t* arrayItems(const ValueArray* array);

// Queue-like changes of a one-dimensional array (the array block is reallocated, so its address may
// change; pointers into its elements do not survive the call). An array with another number of
// dimensions is a fatal fault of the program.
// Adds the value after the last element.
void arrayAppend(ValueArray*& array, std::intptr_t value);
// Puts the value in front of the first element.
void arrayInsertFront(ValueArray*& array, std::intptr_t value);
// Takes the first element out of the array and returns it; 0 for an empty array.
std::intptr_t arrayRemoveFront(ValueArray*& array);

}  // namespace rt
