#pragma once
// The TLS floor that every connection of this program keeps: mail, file
// transfer and web downloads alike.

namespace kv::net {

enum class TlsVersion { Tls1_0, Tls1_1, Tls1_2, Tls1_3 };

// The oldest version this program accepts.
inline constexpr TlsVersion kMinimumTls = TlsVersion::Tls1_2;

// The version actually required for a requested minimum: anything older than
// TLS 1.2 is raised to 1.2, and `raised` says whether that happened.
TlsVersion effectiveMinimumTls(TlsVersion requested, bool *raised = nullptr);

}  // namespace kv::net
