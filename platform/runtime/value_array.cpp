/*
 * Manages run-time arrays as single heap blocks: a header of dimension count and sizes, padded to
 * a word boundary, then the elements. headerSize and arrayCount fix the layout that every other
 * function relies on. The queue operations first coerce the array to one dimension, then
 * reallocate the whole block and shift elements in place.
 */
#include "value_array.h"

#include <cstring>

#include "fatal.h"
#include "memory.h"

namespace rt {

namespace {
std::size_t headerSize(std::int32_t dimensions) {
    std::size_t bytes = sizeof(std::int32_t) * (1 + static_cast<std::size_t>(dimensions));
    // Rounds up to a word. With 8-byte words, one dimension gives 8 bytes and two give 12, rounded
    // to 16; with 4-byte words they stay 8 and 12.
    return (bytes + sizeof(std::intptr_t) - 1) / sizeof(std::intptr_t) * sizeof(std::intptr_t);
}

std::size_t blockSize(const ValueArray* array) {
    return headerSize(array->dimensions) + arrayCount(array) * sizeof(std::intptr_t);
}
// A null array is taken as an empty one-dimensional array.
ValueArray*& oneDimensional(ValueArray*& array) {
    // The reference lets this replace the caller's null pointer with the new array.
    if (!array) array = makeArray();
    if (array->dimensions != 1) fatalError(9, "数组维数不正确");
    return array;
}

// Resizes the one-dimensional array to `count` elements, keeping the first ones.
void resize(ValueArray*& array, std::size_t count) {
    // reallocate zeroes the added bytes, so a new slot reads 0 until it is written.
    array = static_cast<ValueArray*>(reallocate(array, headerSize(1) + count * sizeof(std::intptr_t)));
    array->sizes[0] = static_cast<std::int32_t>(count);
}
}  // namespace

ValueArray* makeArray(std::size_t count) {
    auto* array = static_cast<ValueArray*>(allocate(headerSize(1) + count * sizeof(std::intptr_t)));
    array->dimensions = 1;
    array->sizes[0] = static_cast<std::int32_t>(count);
    return array;
}

ValueArray* copyArray(const ValueArray* array) {
    if (!array) return nullptr;
    std::size_t size = blockSize(array);
    auto* copy = static_cast<ValueArray*>(allocate(size));
    std::memcpy(copy, array, size);
    return copy;
}

std::size_t arrayCount(const ValueArray* array) {
    if (!array || array->dimensions <= 0) return 0;
    std::size_t count = 1;
    for (std::int32_t i = 0; i < array->dimensions; ++i)
        count *= static_cast<std::size_t>(array->sizes[i] > 0 ? array->sizes[i] : 0);
    return count;
}

std::intptr_t* arrayItems(ValueArray* array) {
    if (!array) return nullptr;
    return reinterpret_cast<std::intptr_t*>(reinterpret_cast<char*>(array) +
                                            headerSize(array->dimensions));
}

const std::intptr_t* arrayItems(const ValueArray* array) {
    return arrayItems(const_cast<ValueArray*>(array));
}

void arrayAppend(ValueArray*& array, std::intptr_t value) {
    const std::size_t count = arrayCount(oneDimensional(array));
    resize(array, count + 1);
    arrayItems(array)[count] = value;
}

void arrayInsertFront(ValueArray*& array, std::intptr_t value) {
    const std::size_t count = arrayCount(oneDimensional(array));
    resize(array, count + 1);
    std::intptr_t* items = arrayItems(array);
    std::memmove(items + 1, items, count * sizeof(std::intptr_t));
    items[0] = value;
}

std::intptr_t arrayRemoveFront(ValueArray*& array) {
    const std::size_t count = arrayCount(oneDimensional(array));
    if (count == 0) return 0;
    std::intptr_t* items = arrayItems(array);
    const std::intptr_t front = items[0];
    // Elements move down before the block shrinks, because shrinking drops the last slot.
    std::memmove(items, items + 1, (count - 1) * sizeof(std::intptr_t));
    resize(array, count - 1);
    return front;
}

}  // namespace rt
