#pragma once
// The write and read rights of the cross-promotion library's installed-games store, as the consent
// summaries log them.
namespace privacy {

struct StorageRights {
    bool write = false;
    bool read = false;
};

}  // namespace privacy
