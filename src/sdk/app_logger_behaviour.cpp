#include "sdk/app_logger_behaviour.h"

#include "sdk/app_logger.h"

void AppLoggerBehaviour::Awake() {
  if (!_pauseStatus) AppLogger::onStart();
}

void AppLoggerBehaviour::OnApplicationPause(bool pauseStatus) {
  // Only a change counts: a resume without a pause must not start a second period of
  // use, nor a second pause end one twice.
  if (pauseStatus == _pauseStatus) return;
  _pauseStatus = pauseStatus;
  if (pauseStatus)
    AppLogger::onEnd();
  else
    AppLogger::onStart();
}

void AppLoggerBehaviour::OnApplicationQuit() {
  AppLogger::onExit();
}
