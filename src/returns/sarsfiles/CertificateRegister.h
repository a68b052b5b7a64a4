#pragma once
// The register of tax-certificate numbers a payroll has issued (table
// "CertificateNumbers"). The tax authority never accepts a number twice,
// not even for a cancelled certificate, so every build of certificates
// takes its numbers above the highest one issued: the company's starting
// number (`FIRMA.DB` `IRP5NO`, "01000001" and the like) only seeds the
// payroll's first build. A number is the eight-digit unique part of the
// certificate number: the two-digit series and the six-digit running
// number, read together as one number.
//
// A build asks for its first number, numbers its certificates from it and
// records them with recordCertificates() inside its own transaction, so
// that the register, the certificates and the file stand or fall together.

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kv::returns {

// The largest number a certificate can carry: eight digits.
inline constexpr qint64 kLastCertificateNumber = 99999999;

// The number as the certificate writes it: eight digits, zeros in front.
QString shortCertificateNumber(qint64 number);

// The highest number of the payroll's register; 0 when none was issued.
qint64 highestIssuedNumber(const QString &payrollFolder);

// The first number of a build of `count` certificates. With `start` given
// it is that start, refused when it is not above the highest issued; else
// one above the highest issued, or, for the payroll's first build, the
// number `startingNumber` (`IRP5NO`) gives. Raises KovaldiError with a
// clerk's message when the start is refused, when `IRP5NO` holds no
// number, or when the numbers would run past eight digits.
qint64 firstCertificateNumber(const QString &payrollFolder, const QString &startingNumber, std::optional<qint64> start,
                              int count, bool english);

struct IssuedCertificate {
    qint64 number = 0;
    QString certificate;  // the whole number as the file carries it
    int employee = 0;
};

struct CertificateBuild {
    int taxYear = 0;
    QString period;    // the return, yyyymm
    QString fileName;  // the file the certificates went into
    QDateTime issued;
};

// Records the certificates of one build; the caller holds the transaction.
void recordCertificates(const QString &payrollFolder, const CertificateBuild &build,
                        const QList<IssuedCertificate> &certificates);

}  // namespace kv::returns
