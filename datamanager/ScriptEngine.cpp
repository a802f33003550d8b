/*
 * Cuts a SQL script into single statements and runs them over one connection, with helpers for
 * steps that may already have been done in a store. The splitter makes one pass over the text,
 * skipping blanks and comments, following changes of terminator and noting the line where each
 * statement starts. The runner takes that list in order, treats COMMIT as the border between two
 * transactions and stops at the first error its callback does not pass over. The helpers at the
 * end send one statement at a time and throw on failure, where the runner returns the error as
 * text.
 */
#include "datamanager/ScriptEngine.h"

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

namespace {

// "$" counts as part of a word so that a name such as RDB$END is read whole and its END does not
// close a block.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; }

// Statements whose bodies hold ";" and end with the END that closes their first BEGIN.
bool IsPsqlStatement(const QString& head) {
  static const QRegularExpression psql(
      R"(^\s*(CREATE\s+OR\s+ALTER|CREATE|ALTER|RECREATE)\s+(PROCEDURE|TRIGGER|FUNCTION|PACKAGE)\b|^\s*EXECUTE\s+BLOCK\b)",
      QRegularExpression::CaseInsensitiveOption);
  return psql.match(head).hasMatch();
}

// The clause goes together with the blanks before it: "VARCHAR(20) COLLATE NONE NOT NULL" becomes
// "VARCHAR(20) NOT NULL".
QString WithoutCollateNone(QString text) {
  static const QRegularExpression collate(R"(\s+COLLATE\s+NONE\b)", QRegularExpression::CaseInsensitiveOption);
  return text.replace(collate, QString());
}

class Splitter {
public:
  // Keeps only a reference, so the script text must outlive the splitter.
  explicit Splitter(const QString& s) : fText(s) {}

  QList<ScriptStatement> Run() {
    while (true) {
      SkipBlanksAndComments();
      if (fPos >= fText.size()) break;
      if (TrySetTerm()) continue;
      ReadStatement();
    }
    return fOut;
  }

private:
  // Past the end this gives a null character, so looking one ahead needs no bounds check.
  QChar At(qsizetype i) const { return i < fText.size() ? fText[i] : QChar(); }

  // Every move of the position goes through here; moving fPos directly would leave the line
  // numbers in error messages wrong.
  void Advance(qsizetype n = 1) {
    for (qsizetype i = 0; i < n && fPos < fText.size(); ++i, ++fPos)
      if (fText[fPos] == '\n') ++fLine;
  }

  void SkipBlanksAndComments() {
    while (fPos < fText.size()) {
      if (fText[fPos].isSpace()) {
        Advance();
      } else if (fText[fPos] == '-' && At(fPos + 1) == '-') {
        while (fPos < fText.size() && fText[fPos] != '\n') Advance();
      } else if (fText[fPos] == '/' && At(fPos + 1) == '*') {
        Advance(2);
        while (fPos < fText.size() && !(fText[fPos] == '*' && At(fPos + 1) == '/')) Advance();
        Advance(2);
      } else {
        break;
      }
    }
  }

  // "SET TERM new current" in any of its spellings: "SET TERM ^^ ;", "set term #;", "set term ;#".
  bool TrySetTerm() {
    static const QRegularExpression setTerm(R"(^SET\s+TERM\s+)", QRegularExpression::CaseInsensitiveOption);
    const auto m = setTerm.match(QStringView(fText).mid(fPos, 20));
    if (!m.hasMatch()) return false;
    // The command ends with its line, not with a terminator. With "#" in force, "set term ;#"
    // leaves ";#" as the argument, and cutting the old terminator off its end gives ";".
    qsizetype end = fText.indexOf('\n', fPos);
    if (end < 0) end = fText.size();
    QString arg = fText.mid(fPos + m.capturedLength(), end - fPos - m.capturedLength()).trimmed();
    const QStringList parts = arg.split(QRegularExpression(R"(\s+)"), Qt::SkipEmptyParts);
    if (parts.size() >= 2) {
      arg = parts.first();  // "SET TERM ^^ ;": the new one, then the one in force
    } else if (arg.endsWith(fTerm) && arg.size() > fTerm.size()) {
      arg.chop(fTerm.size());  // "set term #;"
    }
    if (!arg.isEmpty()) fTerm = arg;
    Advance(end - fPos);
    return true;
  }

  void ReadStatement() {
    const qsizetype start = fPos;
    const int line = fLine;
    // Blocks are counted only while ";" is in force. Under another terminator, such as "^^", the
    // script marks the end itself and a ";" in the body is plain text.
    const bool psql = fTerm == ";" && IsPsqlStatement(fText.mid(fPos, 60));
    int depth = 0;
    bool opened = false;  // the body's first BEGIN was seen
    bool sawAs = false;   // past AS: ";" now ends declarations, not the statement
    qsizetype stop = -1;
    while (fPos < fText.size()) {
      const QChar c = fText[fPos];
      if (c == '\'' || c == '"') {
        // Quoted text or identifier; a doubled quote stays inside.
        Advance();
        while (fPos < fText.size()) {
          if (fText[fPos] == c) {
            if (At(fPos + 1) == c) {
              Advance(2);
              continue;
            }
            break;
          }
          Advance();
        }
        Advance();
        continue;
      }
      if (c == '-' && At(fPos + 1) == '-') {
        while (fPos < fText.size() && fText[fPos] != '\n') Advance();
        continue;
      }
      if (c == '/' && At(fPos + 1) == '*') {
        Advance(2);
        while (fPos < fText.size() && !(fText[fPos] == '*' && At(fPos + 1) == '/')) Advance();
        Advance(2);
        continue;
      }
      // Words are taken whole and only at their start, so BEGIN or END inside a longer name does
      // not change the depth.
      if (psql && IsWordChar(c) && (fPos == 0 || !IsWordChar(fText[fPos - 1]))) {
        qsizetype e = fPos;
        while (e < fText.size() && IsWordChar(fText[e])) ++e;
        const QString word = fText.mid(fPos, e - fPos).toUpper();
        Advance(e - fPos);
        if (word == "AS" && depth == 0) {
          // CASE also closes with END, so it must be counted: in "BEGIN x = CASE ... END; END" the
          // depth runs 1, 2, 1, 0, and only the last END stops the statement.
          sawAs = true;
        } else if (word == "BEGIN" || word == "CASE") {
          ++depth;
          opened = opened || word == "BEGIN";
        } else if (word == "END" && depth > 0) {
          if (--depth == 0 && opened) {
            stop = fPos;
            break;
          }
        }
        continue;
      }
      // Before AS the terminator still ends a block statement, so "ALTER TRIGGER T INACTIVE;"
      // stops at its ";" although no BEGIN ever comes.
      if (QStringView(fText).mid(fPos).startsWith(fTerm) && (!psql || (!opened && !sawAs))) {
        stop = fPos;
        Advance(fTerm.size());
        break;
      }
      Advance();
    }
    // The last statement may lack its terminator; it then runs to the end of the text.
    if (stop < 0) stop = fPos;
    if (psql && opened) {
      // The body ended with its END; an optional terminator may follow.
      SkipBlanksAndComments();
      if (QStringView(fText).mid(fPos).startsWith(fTerm)) Advance(fTerm.size());
    }
    Add(fText.mid(start, stop - start), line);
  }

  void Add(const QString& raw, int line) {
    const QString text = raw.trimmed();
    if (text.isEmpty()) return;
    static const QRegularExpression commit(R"(^COMMIT(\s+WORK)?$)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression isqlOnly(R"(^SET\s+(AUTODDL|SQL\s+DIALECT|NAMES|ECHO)\b)",
                                             QRegularExpression::CaseInsensitiveOption);
    // These are settings of the isql tool, not SQL for the server, and are dropped.
    if (isqlOnly.match(text).hasMatch()) return;
    ScriptStatement s;
    s.kind = commit.match(text).hasMatch() ? ScriptStatement::Commit : ScriptStatement::Sql;
    s.text = s.kind == ScriptStatement::Sql ? WithoutCollateNone(text) : text;
    s.line = line;
    fOut << s;
  }

  const QString& fText;
  qsizetype fPos = 0;
  int fLine = 1;
  QString fTerm = ";";
  QList<ScriptStatement> fOut;
};

}  // namespace

QList<ScriptStatement> SplitScript(const QString& script) { return Splitter(script).Run(); }

// Returns "" on success. Statements after the last COMMIT are then still in the open transaction,
// as nothing here commits them.
QString RunScript(TFDConnection& connection, TFDTransaction& transaction, const QString& script,
                  const PassOverFn& passOver) {
  try {
    transaction.StartTransaction();
    for (const ScriptStatement& s : SplitScript(script)) {
      if (s.kind == ScriptStatement::Commit) {
        transaction.Commit();
        transaction.StartTransaction();
        continue;
      }
      QSqlQuery q(connection.Db());
      q.setForwardOnly(true);
      if (!q.exec(s.text)) {
        // When the callback returns true, the failed statement is skipped and the script goes on
        // in the same transaction.
        if (passOver && passOver(s, q.lastError().text())) continue;
        return QString("%1 (line %2: %3)").arg(q.lastError().text(), QString::number(s.line), s.text.simplified().left(80));
      }
    }
    return QString();
  } catch (const EDatabaseError& e) {
    return e.Message();
  }
}

// Goes by how each statement begins: EXECUTE BLOCK counts whatever its body does, while a script
// of only CREATE and ALTER gives false.
bool ScriptChangesData(const QString& script) {
  static const QRegularExpression dml(R"(^(INSERT|UPDATE|DELETE|MERGE|EXECUTE\s+BLOCK)\b)",
                                      QRegularExpression::CaseInsensitiveOption);
  for (const ScriptStatement& s : SplitScript(script))
    if (s.kind == ScriptStatement::Sql && dml.match(s.text).hasMatch()) return true;
  return false;
}

bool IsAlreadyThereError(const QString& error) {
  // A column added twice breaks the unique key of the system table of columns.
  return error.contains("already exists", Qt::CaseInsensitive) ||
         error.contains("second PRIMARY KEY", Qt::CaseInsensitive) ||
         (error.contains("RDB$RELATION_FIELDS") && error.contains("UNIQUE KEY", Qt::CaseInsensitive));
}

// The text goes straight to exec(); prepare() would take the ":name" variables of a procedure body
// for bind placeholders.
void ExecPsql(const QSqlDatabase& db, const QString& text) {
  QSqlQuery q(db);
  if (!q.exec(text)) throw EDatabaseError(q.lastError().text() + "\n" + text.simplified().left(120));
}

// True when the query returns a row, whatever its values; a bare COUNT query would thus be true
// even for 0.
bool StoreHas(TFDConnection& connection, const char* sql) { return ExecSql(connection.Db(), sql).next(); }

bool MakeOnce(TFDConnection& connection, TFDTransaction& transaction, const char* doneSql,
              const std::function<void(const std::function<void(const QString&)>& ddl)>& make) {
  transaction.StartTransaction();
  try {
    if (StoreHas(connection, doneSql)) {
      transaction.Commit();
      return false;
    }
    // Each statement is committed by itself, so the next one can use what it made. If the third
    // fails, the rollback undoes only that one and the first two stay in the store.
    make([&](const QString& sql) {
      ExecPsql(connection.Db(), sql);
      transaction.Commit();
      transaction.StartTransaction();
    });
    transaction.Commit();
    return true;
  } catch (...) {
    transaction.Rollback();
    throw;
  }
}
