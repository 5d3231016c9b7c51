/*
 * Wires the client's parts: one network access, one HTTP sender over it, and one Auth client whose
 * session the REST, Storage and Functions clients all draw their bearer from.
 */
#include "sync/supabase_client.h"

#include <QNetworkAccessManager>

namespace varn {

// Members are built in declaration order, so each part's references already exist when it is
// constructed.
SupabaseClient::SupabaseClient(SupabaseSettings settings, SupabaseClientOptions options, QObject* parent)
    : QObject(parent), network_(options.network ? options.network : new QNetworkAccessManager(this)),
      http_(std::make_unique<SupabaseHttp>(std::move(settings), network_.data(), options.timeout)),
      auth_(std::make_unique<SupabaseAuth>(*http_, options.sessionStorage, std::move(options.clock),
                                           options.autoRefreshToken)),
      rest_(std::make_unique<SupabaseRest>(*http_, *auth_)),
      storage_(std::make_unique<SupabaseStorage>(*http_, *auth_)),
      functions_(std::make_unique<SupabaseFunctions>(*http_, *auth_))
{
}

SupabaseClient::~SupabaseClient() = default;

} // namespace varn
