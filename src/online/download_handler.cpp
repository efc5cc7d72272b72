/*
 * Fetches app icons over HTTP and passes them to IconDecoder for checking and storing. A request
 * waits in pending_ under its target file path; when the answer arrives, Finish takes the entry
 * out and counts it in storing_ until the decoder reports back. Callbacks run only after a
 * successful store, so a requester hears nothing about a failure, which is just logged.
 */
#include "online/download_handler.h"

#include "engine/core/log.h"
#include "online/icon_decoder.h"
#include "online/local_file_store_path.h"
#include "online/online_config_sources.h"
#include "platform/net/http_client.h"
#include "platform/storage/file_system.h"

namespace OnlineConfigMng {

using zv::platform::FileSystem;
using zv::platform::WebRequest;
using zv::platform::WebResultKind;

void DownloadHandler::Init() {
  if (!FileSystem::IsDirectory(LocalFileStorePath::OnlineConfigRootPath()))
    FileSystem::MakeDirectories(LocalFileStorePath::OnlineConfigRootPath());
  FileSystem::MakeDirectories(LocalFileStorePath::IconDirectory());
}

void DownloadHandler::MultiAppRecommend_DownloadIconFromServer(const std::string& fileURL,
                                                               const std::string& appName,
                                                               VoidByteFunction OnDownloadFinish) {
  const std::string filePath = LocalFileStorePath::IconFilePath(appName);
  // The key is the file, not the URL: a request that joins a running download adds its callback,
  // and its own fileURL is not used.
  if (auto it = pending_.find(filePath); it != pending_.end()) {
    if (OnDownloadFinish) it->second.callbacks.push_back(std::move(OnDownloadFinish));
    return;
  }
  zv::platform::WebRequestOptions options;
  options.maxBodyBytes = kMaxIconBytes;
  options.allowFile = OnlineConfigSources::IsBundledUrl(fileURL);
  Pending& entry = pending_[filePath];
  if (OnDownloadFinish) entry.callbacks.push_back(std::move(OnDownloadFinish));
  zv::Handle<DownloadHandler> self(this);
  entry.request = zv::platform::HttpClient::Instance().Get(
      fileURL, options, [self, filePath](const WebRequest& request) {
        if (self) self->Finish(filePath, request);
      });
}

void DownloadHandler::Finish(const std::string& filePath, const WebRequest& request) {
  // Taking the entry out ends the joining: a request for this file from here on starts a new
  // download. An answer whose entry is already gone is dropped.
  auto node = pending_.extract(filePath);
  if (node.empty()) return;
  // A body cut at the size cap is as unusable as no answer: it is never stored.
  if (request.result() != WebResultKind::Success) {
    zv::Log::Error(request.error() + "\n出错的URL为：" + request.url());
    return;
  }
  // Checked, and stored, off the main thread; the requesters hear of it once it is on
  // the disk.
  std::vector<VoidByteFunction> callbacks = std::move(node.mapped().callbacks);
  // Raised as the entry leaves pending_, so inFlight() still counts this icon while it is decoded
  // and written.
  ++storing_;
  zv::Handle<DownloadHandler> self(this);
  // The callback runs after this function has returned, so it owns its copies of the bytes and URL
  // instead of referring to request.
  IconDecoder::Instance().Store(request.body(), filePath, kMaxIconSide,
                                [self, callbacks = std::move(callbacks), bytes = request.body(),
                                 url = request.url()](zv::SpritePtr icon) {
                                  if (self) --self->storing_;
                                  if (!icon) {
                                    zv::Log::Error("图标不是可用的PNG或JPEG图片，或大于" +
                                                   std::to_string(kMaxIconSide) +
                                                   "像素，未保存\n出错的URL为：" + url);
                                    return;
                                  }
                                  // The callbacks belong to the lambda, so they run even if the
                                  // handler has been destroyed meanwhile; only the counter needs
                                  // self.
                                  for (const VoidByteFunction& callback : callbacks)
                                    callback(bytes);
                                });
}

void DownloadHandler::OnDestroy() {
  for (auto& [path, entry] : pending_)
    if (entry.request) entry.request->Abort();
  pending_.clear();
}

}  // namespace OnlineConfigMng
