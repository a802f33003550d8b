/*
 * Makes the server's key, its self-signed certificate and the ini file holding the password and
 * the pin of the key. MakeServerIdentity may be run again: it makes a new pair only when one of
 * the two files is missing, and rewrites the ini file when the pair is new or the pin differs.
 * NewKeyAndCertificate builds the pair in memory with OpenSSL, and WritePrivate brings each file
 * to disk. Failures are thrown as platform::Exception.
 */
#include "localserver/ServerCertificate.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QHostInfo>
#include <QtNetwork/QSslCertificate>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

#include "platform/Exception.h"
#include "platform/Paths.h"
#include "shared/LocalServerEndpoint.h"

namespace localserver {

namespace {

// Ties an OpenSSL free function to unique_ptr, so that a throw from Fail halfway releases whatever
// was made before it.
template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

[[noreturn]] void Fail(const QString& what) { throw platform::Exception("Cannot make the server certificate: " + what); }

// The data belongs to the BIO and has no closing zero, so it is copied by its length while the BIO
// still lives.
QByteArray BioBytes(BIO* bio) {
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  return QByteArray(data, int(n));
}

// Written under a temporary name readable by the owner only, then renamed into place whole.
void WritePrivate(const QString& fileName, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  // The temporary file lies in the target's folder because a rename works only within one file
  // system. Process id and random number keep two runs apart, and NewOnly refuses a name that
  // exists.
  const QString temp = QString("%1.new.%2.%3")
                           .arg(fileName)
                           .arg(QCoreApplication::applicationPid())
                           .arg(QRandomGenerator::system()->generate(), 8, 16, QChar('0'));
  QFile f(temp);
  // fsync comes before the rename; without it a power cut could leave the final name on a file
  // whose bytes never reached the disk.
  if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0) {
    f.remove();
    throw platform::Exception("Cannot write " + fileName);
  }
  f.close();
  // std::rename replaces an existing file in one step, where QFile::rename would refuse.
  if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(fileName).constData()) != 0) {
    QFile::remove(temp);
    throw platform::Exception("Cannot write " + fileName);
  }
}

void AddExtension(X509* cert, int nid, const QByteArray& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate stands as both issuer and subject because it signs itself.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData());
  if (!ext || X509_add_ext(cert, ext, -1) != 1) {
    X509_EXTENSION_free(ext);
    Fail("an extension was refused");
  }
  // X509_add_ext stores a copy, so the extension is freed here after success too.
  X509_EXTENSION_free(ext);
}

// A new P-256 key and a certificate for it signed by itself: PEM texts of both.
std::pair<QByteArray, QByteArray> NewKeyAndCertificate() {
  Key key(EVP_EC_gen("P-256"));
  if (!key) Fail("no key could be made");
  Cert cert(X509_new());
  // The version field counts from zero: 2 means X.509 version 3, the one that allows extensions.
  if (!cert || X509_set_version(cert.get(), 2) != 1) Fail("no certificate could be made");
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1) Fail("no random serial number");
  // DER integers are signed, so a set top bit would cost an extra zero byte. Clearing it, for
  // example 0xff to 0x7f, keeps the serial within 16 bytes.
  serial[0] &= 0x7f;
  std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>> bn(BN_bin2bn(serial, sizeof serial, nullptr));
  if (!bn || !BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert.get()))) Fail("no serial number");
  // Valid from a day ago, so a client whose clock is some hours behind does not find it not yet
  // valid. The end lies 7300 days ahead, a few days short of twenty calendar years because of leap
  // days.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24L * 3600);
  X509_time_adj_ex(X509_getm_notAfter(cert.get()), 20 * 365, 0, nullptr);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Quelto Local Server"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  // The clients pin the key and trust this certificate alone; the names are for tools that look.
  QByteArray names = "DNS:localhost,IP:127.0.0.1";
  const QString host = QHostInfo::localHostName();
  // OpenSSL reads the names as a comma-separated list, so a host name with other characters is
  // left out. "shop-1" adds ",DNS:shop-1"; "shop_1" adds nothing.
  if (!host.isEmpty() && host.contains(QRegularExpression("^[A-Za-z0-9.-]+$"))) names += ",DNS:" + host.toLatin1();
  AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  // "hash" is worked out from the certificate's public key, so the key must have been set before
  // this.
  AddExtension(cert.get(), NID_subject_key_identifier, "hash");
  AddExtension(cert.get(), NID_subject_alt_name, names);
  // The signature covers everything set above, so any further field or extension has to be added
  // before this line. The result is the signature's length, hence the test for a positive number.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) Fail("the certificate could not be signed");

  Bio keyPem(BIO_new(BIO_s_mem())), certPem(BIO_new(BIO_s_mem()));
  if (!keyPem || !certPem || PEM_write_bio_PrivateKey(keyPem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
      PEM_write_bio_X509(certPem.get(), cert.get()) != 1)
    Fail("the key could not be written out");
  return {BioBytes(keyPem.get()), BioBytes(certPem.get())};
}

}  // namespace

bool ServerIdentityComplete() {
  return QFileInfo(platform::ProgramFile(kLocalServerKeyFile)).isFile() &&
         QFileInfo(platform::ProgramFile(kLocalServerCertFile)).isFile() && !LocalServerPinSetting().isEmpty();
}

QString MakeServerIdentity() {
  const QString keyFile = platform::ProgramFile(kLocalServerKeyFile);
  const QString certFile = platform::ProgramFile(kLocalServerCertFile);
  QStringList made;
  // One missing file renews both, since a certificate fits only the key it was made for. The pin
  // then changes too, and the clients need the new files.
  if (!QFileInfo(keyFile).isFile() || !QFileInfo(certFile).isFile()) {
    const auto [key, cert] = NewKeyAndCertificate();
    WritePrivate(keyFile, key);
    WritePrivate(certFile, cert);
    // WritePrivate leaves a file to its owner alone; the certificate is opened for reading by
    // others, the key is not.
    QFile::setPermissions(certFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ReadOther);
    made << kLocalServerKeyFile << kLocalServerCertFile;
  }
  // Read back from disk, so a pair from an earlier run gives its pin as well. Without a readable
  // certificate the list is empty and value(0) is a null one.
  const QSslCertificate cert = QSslCertificate::fromPath(certFile).value(0);
  if (cert.isNull()) throw platform::Exception(QString("%1 is not a certificate").arg(kLocalServerCertFile));
  const QString pin = PublicKeyPin(cert);
  // An existing pair whose pin matches the setting skips this block, and a repeated run then
  // writes nothing.
  if (pin != LocalServerPinSetting() || !made.isEmpty()) {
    // The store's own password stays; without one the shipped password is the default.
    const QString password = LocalServerPasswordSetting();
    // The file is replaced whole with these two entries, so any other entry added to it by hand is
    // gone after a rewrite.
    WritePrivate(platform::ProgramFile(kLocalServerIniFile),
                 QString("[%1]\nPassword=%2\nPin=%3\n").arg(kLocalServerSection, password, pin).toUtf8());
    made << kLocalServerIniFile;
  }
  if (made.isEmpty()) return QStringLiteral("The server certificate is in place; nothing was made.");
  return "Made " + made.join(", ") + ". Copy files/localserver.ini and files/localserver.crt to every till.";
}

}  // namespace localserver
