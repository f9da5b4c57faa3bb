// The four small dialogs of the list commands: a satellite's name and
// orbit, a transponder's frequency, symbol rate and polarisation, a
// channel's name and PIDs, and the text to find in a channel list.
//
// The dialogs know nothing of the database but how long its names may be.
// The caller fills them, runs them and, when they end with OK, reads them
// back; a name read back can always be stored in Latin-1. OK first checks every
// field in a fixed order; the first field that does not pass is named in a
// message box, gets the focus and the dialog stays open.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

#include "db_engine/vrx_edit.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace platform {
class Prompter;
}

namespace dabra {

// Orbit (tenths of a degree east, 0..3599) <-> angle and side, as the
// satellite dialog shows them: above 1800 the orbit is shown west.
struct AngleAndSide {
  float angle;
  int side;  // 0 east, 1 west
};
AngleAndSide AngleFromOrbit(int32_t orbit);
int32_t OrbitFromAngle(float angle, int side);

// What the dialogs have in common: the checks run on OK.
class CheckedDialog : public QDialog {
  Q_OBJECT

 public:
  CheckedDialog(platform::Prompter& prompter, QWidget* parent);
  void accept() override;

 protected:
  // Reads every field in order; false after telling the user.
  virtual bool Exchange() = 0;

  bool ReadInteger(QLineEdit* field, int32_t low, int32_t high, int32_t& out);
  bool ReadInteger(QSpinBox* field, int32_t low, int32_t high, int32_t& out);
  bool ReadNumber(QLineEdit* field, float low, float high, float& out);
  bool ReadText(QLineEdit* field, int limit, QString& out);
  // A name the database stores: as ReadText, and refused with a message
  // naming the character when Latin-1 cannot hold one of them.
  bool ReadName(QLineEdit* field, int limit, QString& out);

  // A text field of the dialog; `limit` characters at most can be typed.
  QLineEdit* MakeEdit(const char* objectName, int limit = 32767);
  // The OK and Cancel row at the bottom.
  QWidget* MakeButtons(bool withCancel);

 private:
  bool Refuse(QWidget* field, const QString& message);

  platform::Prompter& prompter_;
};

class CEditSatelliteDlg : public CheckedDialog {
  Q_OBJECT

 public:
  // As many characters as the engine keeps.
  static constexpr int kNameLimit = vrx::kSatelliteNameChars;

  CEditSatelliteDlg(platform::Prompter& prompter, QWidget* parent = nullptr);

  void SetAddFlag(bool add);
  void SetName(const QString& name);
  void SetOrbit(int32_t orbit);

  QString Name() const { return name_; }
  float Angle() const { return angle_; }
  int Side() const { return side_; }
  int32_t Orbit() const { return OrbitFromAngle(angle_, side_); }

 protected:
  bool Exchange() override;

 private:
  QLineEdit* nameEdit_;
  QLineEdit* angleEdit_;
  QComboBox* sideBox_;
  QString name_;
  float angle_ = 0;
  int side_ = 0;
};

class CEditTransponderDlg : public CheckedDialog {
  Q_OBJECT

 public:
  static constexpr int kSatelliteNameLimit = 16;

  CEditTransponderDlg(platform::Prompter& prompter, QWidget* parent = nullptr);

  void SetAddFlag(bool add);
  void SetSatelliteName(const QString& name);
  void SetFrequency(int32_t mhz);
  void SetSymbolRate(int32_t symbolRate);
  void SetPolarisation(int polarisation);  // 0 vertical, 1 horizontal

  int32_t Frequency() const { return frequency_; }
  int32_t SymbolRate() const { return symbolRate_; }
  int Polarisation() const { return polarisation_; }

 protected:
  bool Exchange() override;

 private:
  QLineEdit* satelliteEdit_;
  QSpinBox* frequencySpin_;
  QSpinBox* symbolRateSpin_;
  QComboBox* polarisationBox_;
  int32_t frequency_ = 3000;
  int32_t symbolRate_ = 1000;
  int polarisation_ = 0;
};

class CEditChannelDlg : public CheckedDialog {
  Q_OBJECT

 public:
  // As many characters as the engine keeps.
  static constexpr int kNameLimit = vrx::kChannelNameChars;

  struct Values {
    QString name;
    QString satellite;
    QString transponder;
    QString network;
    int32_t videoPid = 0;
    int32_t audioPid = 0;
    int32_t pcrPid = 0;
    int32_t serviceId = 0;
  };

  CEditChannelDlg(platform::Prompter& prompter, QWidget* parent = nullptr);

  // The title and the fields that can be typed in follow both flags.
  void SetFlags(bool add, bool radio);
  void SetValues(const Values& values);
  const Values& values() const { return values_; }

 protected:
  bool Exchange() override;

 private:
  QLineEdit* satelliteEdit_;
  QLineEdit* transponderEdit_;
  QLineEdit* networkEdit_;
  QLineEdit* nameEdit_;
  QLineEdit* videoEdit_;
  QLineEdit* audioEdit_;
  QLineEdit* pcrEdit_;
  QLineEdit* sidEdit_;
  Values values_;
};

class CFindChannelDlg : public CheckedDialog {
  Q_OBJECT

 public:
  static constexpr int kTextLimit = 32;

  CFindChannelDlg(platform::Prompter& prompter, QWidget* parent = nullptr);

  QString Text() const { return text_; }

 protected:
  bool Exchange() override;

 private:
  QLineEdit* textEdit_;
  QString text_;
};

}  // namespace dabra
