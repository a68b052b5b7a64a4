#pragma once
// Salted slow hashes of passwords. A password is never kept as typed: the
// user table and the settings file hold the text that hashPassword gives,
//   pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>
// which names its method and cost, so that a later change of the cost still
// verifies the hashes written before it.

#include <QString>

namespace kv::data {

// The cost of a new hash: PBKDF2-HMAC-SHA256 rounds.
inline constexpr int kPasswordHashIterations = 120000;

// A new hash of `plain` (its UTF-8 bytes) with a fresh 16-byte random salt.
// Throws KovaldiError when no random salt can be had.
QString hashPassword(const QString &plain);

// True when `stored` is a well-formed hash and `plain` gives the same key
// (compared in constant time). Anything else never matches, an empty or
// hand-typed value included.
bool verifyPassword(const QString &plain, const QString &stored);

// Whether `stored` has the form hashPassword writes.
bool isPasswordHash(const QString &stored);

// Tests only: the cost of the hashes made from now on (0 puts the default
// back). Verifying always uses the cost written in the hash.
void setHashIterationsForTests(int iterations);

}  // namespace kv::data
