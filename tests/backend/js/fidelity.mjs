// Drives the local Supabase-compatible server with Supabase's own JavaScript client, exactly as a
// deployed project would be used: sign-up with a mailed code, sign-in, the sync table and its
// procedure, storage and the delete-account function.
// Usage: node fidelity.mjs PATH_TO_varn_local_supabase
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { after, before, test } from 'node:test';

import { createClient } from '@supabase/supabase-js';

const serverPath = process.argv[2];
let server;
let ready;
let supabase;
const email = `fidelity-${process.pid}@example.com`;
const password = 'correct horse battery';

async function startServer() {
  const child = spawn(serverPath, ['--dev', '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = createInterface({ input: child.stdout });
  const line = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no ready line within 60 s')), 60_000);
    lines.once('line', (text) => {
      clearTimeout(timer);
      resolve(text);
    });
    child.once('exit', (code) => reject(new Error(`the server exited with ${code}`)));
  });
  return { child, ready: JSON.parse(line) };
}

async function mailedCode(address) {
  const reply = await fetch(`${ready.url}/__dev/mailbox?email=${encodeURIComponent(address)}`);
  assert.equal(reply.status, 200);
  return (await reply.json()).code;
}

before(async () => {
  ({ child: server, ready } = await startServer());
  supabase = createClient(ready.url, ready.anonKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
  });
});

after(async () => {
  await supabase?.auth.signOut().catch(() => {});
  if (server && server.exitCode === null) {
    const exited = new Promise((resolve) => server.once('exit', resolve));
    server.kill('SIGTERM');
    await exited;
  }
});

test('sign-up answers a user and no session until the e-mail is verified', async () => {
  const { data, error } = await supabase.auth.signUp({ email, password });
  assert.equal(error, null);
  assert.equal(data.user.email, email);
  assert.equal(data.session, null);

  const refused = await supabase.auth.signInWithPassword({ email, password });
  assert.equal(refused.error.status, 400);
  assert.equal(refused.error.code, 'email_not_confirmed');
});

test('verifyOtp with the mailed code creates a session', async () => {
  const wrong = await supabase.auth.verifyOtp({ email, token: '000000', type: 'signup' });
  // One code in a million is 000000: then the real one has been used, and the next check fails.
  assert.equal(wrong.error?.code, 'otp_expired');
  const { data, error } = await supabase.auth.verifyOtp({ email, token: await mailedCode(email), type: 'signup' });
  assert.equal(error, null);
  assert.ok(data.session.access_token);
  assert.equal(data.user.email, email);
});

test('sign-in with the password, then the current user and a refreshed session', async () => {
  await supabase.auth.signOut();
  const wrong = await supabase.auth.signInWithPassword({ email, password: 'wrong password' });
  assert.equal(wrong.error.status, 400);
  assert.equal(wrong.error.code, 'invalid_credentials');
  assert.equal(wrong.error.message, 'Invalid login credentials');

  const { data, error } = await supabase.auth.signInWithPassword({ email, password });
  assert.equal(error, null);
  const user = await supabase.auth.getUser();
  assert.equal(user.data.user.id, data.user.id);
  const refreshed = await supabase.auth.refreshSession();
  assert.equal(refreshed.error, null);
  assert.notEqual(refreshed.data.session.refresh_token, data.session.refresh_token);
});

test('the upsert procedure and the table read keep payload key order', async () => {
  const payload = { zeta: 1, alpha: { y: true, b: [3, 1, 2] }, text: 'Ünïcode ✓' };
  const stored = await supabase.rpc('varn_upsert_entity', {
    p_entity_type: 'sticky_task',
    p_entity_id: 'note-1',
    p_payload: payload,
    p_source_device_id: 'device-js',
    p_parent_id: null,
    p_position: null,
    p_deleted_at: null,
    p_restore: false,
  });
  assert.equal(stored.error, null);
  assert.ok(Array.isArray(stored.data));
  assert.equal(stored.data[0].revision, 1);
  assert.equal(JSON.stringify(stored.data[0].payload), JSON.stringify(payload));

  const { data, error } = await supabase
    .from('varn_entities')
    .select('*')
    .gt('change_seq', 0)
    .order('change_seq', { ascending: true, nullsFirst: false })
    .limit(1000);
  assert.equal(error, null);
  assert.equal(data.length, 1);
  assert.equal(data[0].entity_id, 'note-1');
  assert.equal(data[0].change_seq, stored.data[0].change_seq);
  assert.equal(JSON.stringify(data[0].payload), JSON.stringify(payload));
});

test('storage keeps the bytes below the user id and refuses other folders', async () => {
  const { data: { user } } = await supabase.auth.getUser();
  const bytes = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 1, 2, 3]);
  const bucket = supabase.storage.from('varn-attachments');
  const path = `${user.id}/attachment-1/photo.png`;
  const uploaded = await bucket.upload(path, bytes, { upsert: true, cacheControl: '3600', contentType: 'image/png' });
  assert.equal(uploaded.error, null);

  const downloaded = await bucket.download(path);
  assert.equal(downloaded.error, null);
  assert.deepEqual(Buffer.from(await downloaded.data.arrayBuffer()), bytes);
  assert.equal(downloaded.data.type, 'image/png');

  const refused = await bucket.upload('someone-else/attachment-1/photo.png', bytes, { upsert: true });
  assert.equal(refused.error?.message, 'new row violates row-level security policy');
});

test('delete-account removes the account', async () => {
  const { data, error } = await supabase.functions.invoke('delete-account');
  assert.equal(error, null);
  assert.equal(data.deleted, true);
  const signIn = await supabase.auth.signInWithPassword({ email, password });
  assert.equal(signIn.error.code, 'invalid_credentials');
});
