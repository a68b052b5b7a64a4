#pragma once
// A shared library loaded at run time by its path (dlopen) and freed with
// the object (dlclose). The program loads libraries that lie beside it: the
// tax tables, a clock reader. A name without a folder is never searched for
// along the system's library path: the caller gives the whole path.

#include <QString>

namespace kv::os {

class Library {
public:
    Library() = default;
    ~Library();
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    // Loads the library at `path` (freeing one loaded before). False when it
    // cannot be loaded; errorString() then gives the system's reason.
    bool load(const QString &path);
    bool isLoaded() const { return m_handle != nullptr; }
    const QString &path() const { return m_path; }

    // The address of the exported `name`; nullptr when the library is not
    // loaded or has no such export (errorString() says which).
    void *resolve(const char *name);
    template <class Function>
    Function function(const char *name)
    {
        return reinterpret_cast<Function>(resolve(name));
    }

    // Why the last load or resolve failed.
    const QString &errorString() const { return m_error; }

    void unload();

private:
    QString m_path;
    void *m_handle = nullptr;
    QString m_error;
};

}  // namespace kv::os
