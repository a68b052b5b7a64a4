#include "data/login/PasswordHash.h"

#include "platform/rtl/Errors.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <optional>

namespace kv::data {

namespace {

constexpr char kMethod[] = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A stored cost above this is refused rather than computed: a settings file
// edited by hand must not make every log-in hang.
constexpr int kMaxIterations = 10'000'000;

int g_iterations = kPasswordHashIterations;

struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

QByteArray derive(const QString &plain, const QByteArray &salt, int iterations)
{
    const QByteArray bytes = plain.toUtf8();
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(bytes.constData(), int(bytes.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kKeyBytes,
                          reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        throw KovaldiError(QStringLiteral("The password could not be hashed"));
    return key;
}

std::optional<QByteArray> strictBase64(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<ParsedHash> parse(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kMethod))
        return std::nullopt;
    bool ok = false;
    ParsedHash h;
    h.iterations = parts[1].toInt(&ok);
    if (!ok || h.iterations < 1 || h.iterations > kMaxIterations || parts[1] != QString::number(h.iterations))
        return std::nullopt;
    const auto salt = strictBase64(parts[2]);
    const auto key = strictBase64(parts[3]);
    if (!salt || !key || salt->isEmpty() || key->size() != kKeyBytes)
        return std::nullopt;
    h.salt = *salt;
    h.key = *key;
    return h;
}

}  // namespace

QString hashPassword(const QString &plain)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        throw KovaldiError(QStringLiteral("No random salt for the password hash is available"));
    const QByteArray key = derive(plain, salt, g_iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kMethod), QString::number(g_iterations), QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(key.toBase64()));
}

bool verifyPassword(const QString &plain, const QString &stored)
{
    const std::optional<ParsedHash> h = parse(stored);
    if (!h)
        return false;
    const QByteArray key = derive(plain, h->salt, h->iterations);
    return CRYPTO_memcmp(key.constData(), h->key.constData(), kKeyBytes) == 0;
}

bool isPasswordHash(const QString &stored)
{
    return parse(stored).has_value();
}

void setHashIterationsForTests(int iterations)
{
    g_iterations = iterations > 0 ? iterations : kPasswordHashIterations;
}

}  // namespace kv::data
