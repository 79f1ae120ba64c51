#pragma once
// A fresh temporary folder that is the current working directory while the object
// lives; the previous directory is restored and the folder removed afterwards.
#include <QString>
#include <QTemporaryDir>
#include <string>

class TempWorkDir {
  public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    QString Path() const { return dir.path(); }
    std::string File(const std::string& name) const;

  private:
    QTemporaryDir dir;
    QString previous;
};

// Whole-file helpers for byte-exact checks.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
