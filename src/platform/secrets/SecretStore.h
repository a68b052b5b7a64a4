#pragma once
// Named secrets (the mail accounts' passwords): kept in the desktop's secret
// store (the Secret Service, through libsecret) when one runs in the user's
// session, otherwise in a file of the user's own that nobody else may read
// (mode 0600 in a folder of mode 0700 under the user's configuration folder).
// A secret is never written to a settings file.
//
// Whether a secret service runs is asked of the session bus without starting
// one, so that a session without it (a server, CI) neither waits nor
// prompts: it uses the file.
//
// The environment variable KOVALDI_SECRETS_DIR, or setSecretFolder(), names
// the folder of the file store and makes every call use it (tests).

#include <QString>

namespace kv::secrets {

// Stores `value` under `name`, replacing an earlier one; an empty value
// removes the secret. Throws kv::KovaldiError when it cannot be stored.
void storeSecret(const QString &name, const QString &value);

// The secret stored under `name`; empty, and `found` false, when there is none.
QString readSecret(const QString &name, bool *found = nullptr);

// Makes the file store in `folder` the only store; empty restores the default
// choice (secret service, else the user's configuration folder).
void setSecretFolder(const QString &folder);
// The folder the file store uses now.
QString secretFolder();

}  // namespace kv::secrets
