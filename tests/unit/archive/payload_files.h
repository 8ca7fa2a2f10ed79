// The embedded payload archive for the tests: its bytes and its extraction into a folder.
#pragma once
#include <string>

#include "platform/archive/archive.h"
#include "platform/runtime/values.h"
#include "resources/resource_ids.h"
#include "test_files.h"

namespace archive_test {

// An embedded resource of the program as a string of bytes (empty when there is none).
inline std::string embeddedBytes(int resourceId) {
    rt::ByteBlock* block = rt::embeddedBlock(resourceId);
    std::string bytes = block ? std::string(reinterpret_cast<const char*>(block->data), block->length) : "";
    rt::release(block);
    return bytes;
}

inline std::string payloadBytes() { return embeddedBytes(IDR_PAYLOAD); }

// Installs the payload as the installer does: written to "123.zip" beside `target`, extracted into it.
inline int extractPayload(const TempFolder& folder, const std::wstring& target,
                          const archive::ArchiveComponent* component = nullptr) {
    writeFile(folder / L"123.zip", payloadBytes());
    return archive::extractArchive(component, text(folder / L"123.zip").c_str(), text(target).c_str());
}

}  // namespace archive_test
