#include "platform/os/Library.h"

#include <QFile>

#include <dlfcn.h>

namespace kv::os {

Library::~Library()
{
    unload();
}

bool Library::load(const QString &path)
{
    unload();
    m_path = path;
    m_handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    m_error = m_handle ? QString() : QString::fromLocal8Bit(::dlerror());
    return m_handle != nullptr;
}

void *Library::resolve(const char *name)
{
    if (!m_handle) {
        m_error = QStringLiteral("no library is loaded");
        return nullptr;
    }
    ::dlerror();
    void *symbol = ::dlsym(m_handle, name);
    m_error = symbol ? QString() : QString::fromLocal8Bit(::dlerror());
    return symbol;
}

void Library::unload()
{
    if (m_handle)
        ::dlclose(m_handle);
    m_handle = nullptr;
}

}  // namespace kv::os
