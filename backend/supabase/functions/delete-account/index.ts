// delete-account: deletes the calling user's account — their stored journal photos, their sync
// rows and the user itself. Called with the user's session and no body.
import { createClient, type SupabaseClient } from "npm:@supabase/supabase-js@2.58.0";

const BUCKET = "varn-attachments";
const PAGE = 1000;

const corsHeaders = {
  "Access-Control-Allow-Origin": "*",
  "Access-Control-Allow-Headers": "authorization, x-client-info, apikey, content-type",
  "Access-Control-Allow-Methods": "POST, OPTIONS",
};

function json(body: unknown, status: number): Response {
  return new Response(JSON.stringify(body), {
    status,
    headers: { ...corsHeaders, "Content-Type": "application/json" },
  });
}

// Every object path below `prefix`, walking folders (entries without an id) page by page.
async function objectPaths(admin: SupabaseClient, prefix: string): Promise<string[]> {
  const paths: string[] = [];
  for (let offset = 0; ; offset += PAGE) {
    const { data, error } = await admin.storage.from(BUCKET).list(prefix, { limit: PAGE, offset });
    if (error) throw error;
    for (const entry of data ?? []) {
      const path = `${prefix}/${entry.name}`;
      if (entry.id === null) paths.push(...(await objectPaths(admin, path)));
      else paths.push(path);
    }
    if (!data || data.length < PAGE) return paths;
  }
}

Deno.serve(async (req: Request) => {
  if (req.method === "OPTIONS") return new Response("ok", { headers: corsHeaders });
  if (req.method !== "POST") return json({ error: "Method not allowed" }, 405);

  const token = (req.headers.get("Authorization") ?? "").replace(/^Bearer\s+/i, "");
  if (!token) return json({ error: "Not signed in" }, 401);

  const admin = createClient(Deno.env.get("SUPABASE_URL")!, Deno.env.get("SUPABASE_SERVICE_ROLE_KEY")!, {
    auth: { persistSession: false, autoRefreshToken: false },
  });
  // The token must belong to a live session of an existing user; the anon key is no user.
  const { data: { user }, error: userError } = await admin.auth.getUser(token);
  if (userError || !user) return json({ error: "Not signed in" }, 401);

  try {
    const paths = await objectPaths(admin, user.id);
    for (let i = 0; i < paths.length; i += PAGE) {
      const { error } = await admin.storage.from(BUCKET).remove(paths.slice(i, i + PAGE));
      if (error) throw error;
    }
    const { error: rowsError } = await admin.from("varn_entities").delete().eq("user_id", user.id);
    if (rowsError) throw rowsError;
    // Last, so that a failure above can be retried with the same session.
    const { error: deleteError } = await admin.auth.admin.deleteUser(user.id);
    if (deleteError) throw deleteError;
  } catch (error) {
    console.error("delete-account failed", error);
    return json({ error: "The account could not be deleted. Please try again." }, 500);
  }
  return json({ deleted: true }, 200);
});
