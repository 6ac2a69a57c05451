#pragma once
// The eye-care mode: a warmer, dimmer screen while on. Restores the screen when it is
// switched off and when the object goes. This platform offers no gamma ramp to programs:
// the mode is kept and reported, the screen stays as it is.

#include <QObject>

class GammaRampSetter : public QObject
{
    Q_OBJECT

public:
    explicit GammaRampSetter(QObject *parent = nullptr);
    ~GammaRampSetter() override;

    bool isEyeShieldModeOn() const { return m_on; }

public slots:
    void enableEyeSheildMode(bool on);

private:
    bool m_on = false;
};
